/*
 * Checks how a Command takes values by parameter name and hands them to its procedure as a
 * positional list. Two procedures registered here receive the calls: one publishes a parameter
 * list and keeps its arguments in g_received, the other publishes none. They must be registered
 * before a test builds a Command on them, since an unknown name throws in the constructor.
 */
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"

using orv::AppError;
using orv::db::Command;
using orv::db::ProcedureParameter;
using orv::test::TestDatabase;

namespace {

// A procedure called by named parameters: it answers with the arguments it
// received, one row "name=value", Null as "<null>".
const QList<ProcedureParameter> kParameters{
    {QStringLiteral("@Code"), ProcedureParameter::Text, 5},
    {QStringLiteral("@AMOUNT"), ProcedureParameter::Money, 0},
    {QStringLiteral("@Note"), ProcedureParameter::Text, 0},
    {QStringLiteral("@FLAG"), ProcedureParameter::Flag, 0},
};
QVariantList g_received;

void registerEcho() {
  orv::db::ProcedureRegistry::add(
      QStringLiteral("tst_Named_Echo"),
      [](orv::db::Connection&, const QVariantList& args) {
        g_received = args;
        return orv::db::Recordset();
      },
      kParameters);
  orv::db::ProcedureRegistry::add(QStringLiteral("tst_Positional"),
                                  [](orv::db::Connection&, const QVariantList&) { return orv::db::Recordset(); });
}

}  // namespace

// Qt Test runs initTestCase before the other slots, so both procedures are registered by then. As
// a Q_OBJECT class declared in a .cpp, it needs the .moc include at the end.
class TestCommand : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    registerEcho();
  }
  void parametersByUpperCasedName();
  void longTextRefusedNotCut();
  void unknownProcedure();
};

// The list comes in the procedure's order with its sizes; values go by name
// without regard to case; a parameter given nothing reaches it as Null.
void TestCommand::parametersByUpperCasedName() {
  TestDatabase db(TestDatabase::Empty);
  // The owner prefix and the capitals still lead to tst_Named_Echo.
  Command cmd(db.conn(), QStringLiteral("dbo.TST_NAMED_ECHO"));
  QStringList names;
  for (const ProcedureParameter& p : cmd.Parameters()) names << p.name;
  QCOMPARE(names, (QStringList{"@Code", "@AMOUNT", "@Note", "@FLAG"}));
  QCOMPARE(cmd.Size(QStringLiteral("@CODE")), 5);
  QCOMPARE(cmd.Size(QStringLiteral("@amount")), 0);
  // An unknown name gives 0 too, so 0 does not tell a parameter without a limit from a missing
  // one.
  QCOMPARE(cmd.Size(QStringLiteral("@MISSING")), 0);

  // Five characters with the closing space, which just fits @Code; the quote and the space must
  // arrive untouched.
  QVERIFY(cmd.SetValue(QStringLiteral("@code"), QStringLiteral("AB'C ")));
  QVERIFY(cmd.SetValue(QStringLiteral("@Amount"), QStringLiteral("12.5")));
  QVERIFY(!cmd.SetValue(QStringLiteral("@OTHER"), QStringLiteral("dropped")));
  QVERIFY(cmd.IsSet(QStringLiteral("@CODE")));
  QVERIFY(!cmd.IsSet(QStringLiteral("@NOTE")));
  cmd.Execute();
  // Four arguments though two were set: each sits at its place in kParameters, and the refused
  // @OTHER adds none.
  QCOMPARE(g_received.size(), 4);
  QCOMPARE(g_received[0].toString(), QStringLiteral("AB'C "));
  QCOMPARE(g_received[1].toString(), QStringLiteral("12.5"));
  QVERIFY(g_received[2].isNull());
  QVERIFY(g_received[3].isNull());

  // A procedure that publishes no parameters takes none by name.
  Command positional(db.conn(), QStringLiteral("tst_Positional"));
  QVERIFY(positional.Parameters().isEmpty());
  QVERIFY(!positional.SetValue(QStringLiteral("@CODE"), 1));
}

void TestCommand::longTextRefusedNotCut() {
  TestDatabase db(TestDatabase::Empty);
  Command cmd(db.conn(), QStringLiteral("tst_Named_Echo"));
  QVERIFY(cmd.SetValue(QStringLiteral("@CODE"), QStringLiteral("12345")));
  try {
    cmd.SetValue(QStringLiteral("@CODE"), QStringLiteral("123456"));
    QFAIL("a text longer than its parameter was taken");
  } catch (const AppError& e) {
    // The message spells the parameter as declared, @Code, not as the caller wrote it.
    QCOMPARE(e.description(), QStringLiteral("The value of @Code of tst_Named_Echo is longer than its 5 characters."));
  }
  // The refused six characters leave the earlier five in place.
  QCOMPARE(cmd.Value(QStringLiteral("@CODE")).toString(), QStringLiteral("12345"));
  // A text without a declared size takes any length.
  QVERIFY(cmd.SetValue(QStringLiteral("@NOTE"), QString(500, u'x')));
}

void TestCommand::unknownProcedure() {
  TestDatabase db(TestDatabase::Empty);
  try {
    Command cmd(db.conn(), QStringLiteral("sp_Nowhere"));
    // QFAIL raises no AppError, so the catch below cannot hide it.
    QFAIL("an unknown procedure gave a command");
  } catch (const AppError& e) {
    QCOMPARE(e.number(), long(orv::errProcedureNotFound));
  }
}

ORV_TEST_CLASS(TestCommand)
#include "tst_command.moc"
