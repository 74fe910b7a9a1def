#include <QtTest>

#include "CheckVoucherSupport.h"
#include "TestMain.h"
#include "disbursements/CheckVouchers.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;

namespace {

// Runs a procedure and answers its refusal's text ("" when it ran).
QString cvDataRefusal(db::Connection& c, const QString& name, const QVariantList& args) {
  try {
    db::Transaction t(c);
    c.Call(name, args);
    t.commit();
    return {};
  } catch (const AppError& e) {
    return e.description();
  }
}

QVariantList cvHeaderArgs(const QString& cv, const QVariant& date = QDate(2026, 3, 12), const QString& period = "202603") {
  return {QStringLiteral("S0002"), cv, date, QStringLiteral("Particulars"), QVariant::fromValue(Currency(500)),
          QStringLiteral("METRO MEDICAL SUPPLY CORPORATION"), period, QStringLiteral("E0002"), 1, 3, 0};
}

QVariantList cvLineArgs(const QString& cv, int seq, const QString& code, Currency debit, Currency credit) {
  return {cv, QString(), QStringLiteral("line"), QVariant::fromValue(debit), QVariant::fromValue(credit),
          QStringLiteral("202603"), seq, code, QVariant(), QVariant()};
}

QVariantList cvCheckArgs(const QString& cv, int bank, const QString& number, qint64 checkID = 0) {
  return {cv, QStringLiteral("1021"), number, QDate(2026, 3, 13), QStringLiteral("METRO"),
          QVariant::fromValue(Currency(500)), QStringLiteral("202603"), QDate(2026, 3, 12), bank, checkID,
          QStringLiteral("E0002")};
}

}  // namespace

class TestCheckVoucherData : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void headerInsertsThenReplaces();
  void writersRefuse_data();
  void writersRefuse();
  void checksKeepNumbersPerBank();
  void listHasOneRowPerVoucher();
  void linesMarkAutomaticAccounts();
  void singleRecordAndPickLists();
  void nextCheckNumber_data();
  void nextCheckNumber();
};

// A new header is version 1, entered by the user; a replacement keeps the
// entry and records the editor, and raises the version. The memo form keeps
// the payable type.
void TestCheckVoucherData::headerInsertsThenReplaces() {
  CheckVoucherFixture f;
  auto& c = f.c();
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDB"), cvHeaderArgs(QStringLiteral("CV100"))), QString());
  auto rs = c.OpenRecordset(QStringLiteral("SELECT CVDate, CVAmt, Encoder, RowVersion, APType, Posted, Cancelled, "
                                           "EditEncoder FROM CDB WHERE CVNo = 'CV100'"));
  QCOMPARE(rs.Value(0).toDate(), QDate(2026, 3, 12));
  QCOMPARE(rs.Money(1), Currency(500));
  QCOMPARE(rs.Text(2), QStringLiteral("E0002"));
  QCOMPARE(rs.Value(3).toInt(), 1);
  QCOMPARE(rs.Value(4).toInt(), 3);
  QCOMPARE(rs.Text(7), QString());
  QVariantList edit = cvHeaderArgs(QStringLiteral("CV100"), QDate(2026, 3, 20));
  edit[7] = QStringLiteral("E0003");
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDB"), edit), QString());
  QVariantList memo = edit.mid(0, 9);
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDB"), memo), QString());
  rs = c.OpenRecordset(QStringLiteral("SELECT CVDate, Encoder, EditEncoder, RowVersion, APType FROM CDB WHERE CVNo = 'CV100'"));
  QCOMPARE(rs.Value(0).toDate(), QDate(2026, 3, 20));
  QCOMPARE(rs.Text(1), QStringLiteral("E0002"));
  QCOMPARE(rs.Text(2), QStringLiteral("E0003"));
  QCOMPARE(rs.Value(3).toInt(), 3);
  QCOMPARE(rs.Value(4).toInt(), 3);
}

void TestCheckVoucherData::writersRefuse_data() {
  QTest::addColumn<QString>("setup");  // what is on file first
  QTest::addColumn<QString>("procedure");
  QTest::addColumn<QVariantList>("args");
  QTest::addColumn<QString>("message");
  const QString cv = QStringLiteral("CV7");
  QTest::newRow("header: no number") << "" << "sp_Insert_CDB" << cvHeaderArgs(QString()) << "The check voucher number is required.";
  QTest::newRow("header: no date") << "" << "sp_Insert_CDB" << cvHeaderArgs(cv, QVariant()) << "The voucher date is required.";
  QTest::newRow("header: other month") << "" << "sp_Insert_CDB" << cvHeaderArgs(cv, QDate(2026, 3, 12), "202604")
                                       << "Period «202604» is not the month of the voucher date.";
  QTest::newRow("header: closed month") << "closed" << "sp_Insert_CDB" << cvHeaderArgs(cv) << "closed";
  QTest::newRow("header: posted") << "header posted" << "sp_Insert_CDB" << cvHeaderArgs(cv) << "Check voucher «CV7» is posted.";
  QTest::newRow("header: cancelled") << "header cancelled" << "sp_Insert_CDB" << cvHeaderArgs(cv)
                                     << "Check voucher «CV7» is cancelled.";
  QTest::newRow("header: memo over a check") << "header check" << "sp_Insert_CDB" << cvHeaderArgs(cv).mid(0, 9)
                                             << "Check voucher «CV7» has a check: a memo cannot replace it.";
  QTest::newRow("header: a memo's number") << "" << "sp_Insert_CDB" << cvHeaderArgs(QStringLiteral("DM000009"))
                                           << "DM000009 is a debit memo, not a check voucher. Please open it through "
                                              "Write debit memo.";
  QTest::newRow("line: no header") << "" << "sp_Insert_CDBDT" << cvLineArgs(cv, 1, "6150", Currency(5), {})
                                   << "Check voucher «CV7» has no header.";
  QTest::newRow("line: amount without account") << "header" << "sp_Insert_CDBDT" << cvLineArgs(cv, 1, "", Currency(5), {})
                                                << "A line of check voucher «CV7» has an amount but no account.";
  QTest::newRow("line: unknown account") << "header" << "sp_Insert_CDBDT" << cvLineArgs(cv, 1, "9999", Currency(5), {})
                                         << "Account «9999» does not exist.";
  QTest::newRow("line: posted") << "header posted" << "sp_Insert_CDBDT" << cvLineArgs(cv, 1, "6150", Currency(5), {})
                                << "Check voucher «CV7» is posted.";
  QTest::newRow("printed: another voucher's") << "header" << "sp_Insert_CDB2"
                                              << QVariantList{cv, "CV-0001", "", "2026", "03", "001"}
                                              << "The printed number «CV-0001» belongs to another check voucher.";
  QVariantList zero = cvCheckArgs(cv, 1, "777");
  zero[5] = QVariant::fromValue(Currency());
  QTest::newRow("check: zero amount") << "header" << "sp_Insert_Checks" << zero << "The check amount must be greater than zero.";
  QTest::newRow("check: used number") << "header" << "sp_Insert_Checks" << cvCheckArgs(cv, 1, "104501")
                                      << "Check Number 104501 was already used by CV No. 000001 last ";
  QTest::newRow("check: a second live check") << "header check" << "sp_Insert_Checks" << cvCheckArgs(cv, 1, "778")
                                              << "Check voucher «CV7» already has a check.";
  QTest::newRow("check: released") << "header check released" << "sp_Insert_Checks" << cvCheckArgs(cv, 1, "778", -1)
                                   << "was released, cleared, voided or staled.";
  QTest::newRow("check: another voucher's") << "header" << "sp_Insert_Checks" << cvCheckArgs(cv, 1, "778", -2)
                                            << "belongs to another check voucher.";
}

// Each writer refuses what would corrupt the book, and writes nothing then.
void TestCheckVoucherData::writersRefuse() {
  QFETCH(QString, setup);
  QFETCH(QString, procedure);
  QFETCH(QVariantList, args);
  QFETCH(QString, message);
  CheckVoucherFixture f;
  auto& c = f.c();
  const QString cv = QStringLiteral("CV7");
  if (setup.contains(QLatin1String("header")))
    QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDB"), cvHeaderArgs(cv)), QString());
  if (setup.contains(QLatin1String("check")))
    QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs(cv, 1, "777")), QString());
  if (setup.contains(QLatin1String("released")))
    c.Execute(QStringLiteral("UPDATE CHECKS SET Released = 1 WHERE CVNo = 'CV7'"));
  if (setup.contains(QLatin1String("posted"))) c.Execute(QStringLiteral("UPDATE CDB SET Posted = 1 WHERE CVNo = 'CV7'"));
  if (setup.contains(QLatin1String("cancelled")))
    c.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = 'CV7'"));
  if (setup.contains(QLatin1String("closed"))) f.closeMonth();
  // -1: the voucher's own check; -2: another voucher's.
  if (args.size() == 11 && args[9].toInt() == -1)
    args[9] = c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = 'CV7'"));
  if (args.size() == 11 && args[9].toInt() == -2)
    args[9] = c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = '000001'"));
  const auto before = c.Scalar(QStringLiteral("SELECT (SELECT count(*) FROM CDBDT) + (SELECT count(*) FROM CHECKS) + "
                                              "(SELECT count(*) FROM CDB2)")).toInt();
  const QString refusal = cvDataRefusal(c, procedure, args);
  QVERIFY2(refusal.contains(message), qPrintable(refusal));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT (SELECT count(*) FROM CDBDT) + (SELECT count(*) FROM CHECKS) + "
                                   "(SELECT count(*) FROM CDB2)")).toInt(), before);
}

// A number is used once per bank among uncancelled checks: a cancelled
// check's number and another bank's are free; replacing a check keeps one row.
void TestCheckVoucherData::checksKeepNumbersPerBank() {
  CheckVoucherFixture f;
  auto& c = f.c();
  for (const char* cv : {"CV1", "CV2", "CV3"})
    QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDB"), cvHeaderArgs(QString::fromLatin1(cv))), QString());
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV1", 1, "000900")), QString());
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV2", 2, "000900")), QString());
  QVERIFY(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV3", 1, "000900"))
              .startsWith(QLatin1String("Check Number 000900 was already used by CV No. CV1 last 03/13/2026")));
  c.Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 WHERE CVNo = 'CV1'"));
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV3", 1, "000900")), QString());
  const QVariant id = c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = 'CV3'"));
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV3", 1, "000901", id.toLongLong())),
           QString());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM CHECKS WHERE CVNo = 'CV3'")).toInt(), 1);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CheckNo FROM CHECKS WHERE CVNo = 'CV3'")).toString(), QStringLiteral("000901"));
}

// The pending list: one row per voucher (a cancelled check beside its
// reissue shows the reissue), the count of AP vouchers paid from the links,
// no printed number shows the CV number, oldest first.
void TestCheckVoucherData::listHasOneRowPerVoucher() {
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(300));
  f.addPayable(QStringLiteral("V2"), Currency(300));
  f.addPayable(QStringLiteral("V3"), Currency(300));
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDB"), cvHeaderArgs(QStringLiteral("CV1"), QDate(2026, 1, 5), "202601")),
           QString());
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV1", 1, "000900")), QString());
  c.Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 WHERE CVNo = 'CV1'"));
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV1", 1, "000901")), QString());
  for (const char* v : {"V1", "V2", "V3", "V3"})
    c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) "
                             "VALUES ('CV1', 'CD', ?, ?, '2010', 0)"),
              db::Params{QString::fromLatin1(v), db::Params::money(Currency(100))});
  // A zero link and another book's link of the same number do not count.
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) "
                           "VALUES ('CV1', 'JV', 'V1', 50000, '2010', 1), ('CV1', 'CD', 'V2', 0, '2010', 0)"));
  const auto list = disbursements::clsCheckVoucher(c).GetPendingCheckVouchers();
  QCOMPARE(list.size(), 9);  // the demo's eight and CV1, the oldest
  const disbursements::clsCDB& r = list.first();
  QCOMPARE(r.CVNo, QStringLiteral("CV1"));
  QCOMPARE(r.Key, QStringLiteral("KCV1"));
  QCOMPARE(r.PrintCVNo, QStringLiteral("CV1"));
  QCOMPARE(r.CheckNo, QStringLiteral("000901"));
  QCOMPARE(r.PaidVouchers, qint16(3));
  QCOMPARE(c.Call(QStringLiteral("fn_GetCountPaidVouchers"), {QStringLiteral("CV1")}).Value(0).toInt(), 3);
  QCOMPARE(c.Call(QStringLiteral("fn_GetCountPaidVouchers"), {QStringLiteral("NONE")}).Value(0).toInt(), 0);
  QCOMPARE(list[1].PrintCVNo, QStringLiteral("CV-0001"));
  // Posted and cancelled vouchers leave the pending list; the posted list has them.
  c.Execute(QStringLiteral("UPDATE CDB SET Posted = 1 WHERE CVNo = 'CV1'"));
  c.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1 WHERE CVNo = '000001'"));
  QCOMPARE(disbursements::clsCheckVoucher(c).GetPendingCheckVouchers().size(), 7);
  QCOMPARE(disbursements::clsCheckVoucher(c).GetPostedCheckVouchers(QStringLiteral("202601")).size(), 1);
  QCOMPARE(disbursements::clsCheckVoucher(c).GetCheckVouchers(QStringLiteral("S0001")).size(), 1);
}

// A line is automatic when it stands where the entry form writes its own
// lines: the payables first, the tax withheld (on a code's account, or the
// settings' account when the code names none) and the bank last. A line
// typed on one of those accounts is an expense.
void TestCheckVoucherData::linesMarkAutomaticAccounts() {
  CheckVoucherFixture f;
  auto& c = f.c();
  const QString wtaxAccount = c.Scalar(QStringLiteral("SELECT WTax FROM SYS WHERE SysID = 1")).toString().trimmed();
  QVERIFY(!wtaxAccount.isEmpty());
  c.Execute(QStringLiteral("UPDATE WTAXCODE SET GLCode = '' WHERE TaxCode = 'WC160'"));
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDB"), cvHeaderArgs(QStringLiteral("CV1"))), QString());
  QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_Checks"), cvCheckArgs("CV1", 1, "000900")), QString());
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, ACCT, SeqNo) "
                           "VALUES ('CV1', 'CD', 'X', 1000000, '2010', 0)"));
  c.Execute(QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
                           "VALUES ('CV1', 1, 1000000, 20000, 20000, 'S0002', 'WC160', 0, 0)"));
  // What the form writes: the payable, the typed lines, the tax, the bank.
  // The typed ones include lines on the payables, tax and bank accounts.
  const struct {
    QString code;
    Currency debit, credit;
    const char* mark;
  } lines[] = {{"2010", Currency(100), {}, "Y"}, {"6150", Currency(50), {}, ""},
               {"2010", {}, Currency(10), ""},   {wtaxAccount, Currency(5), {}, ""},
               {"1021", {}, Currency(5), ""},    {wtaxAccount, {}, Currency(2), "Y"},
               {"1021", {}, Currency(138), "Y"}};
  QStringList expected;
  for (int i = 0; i < int(std::size(lines)); ++i) {
    QCOMPARE(cvDataRefusal(c, QStringLiteral("sp_Insert_CDBDT"),
                           cvLineArgs("CV1", i + 1, lines[i].code, lines[i].debit, lines[i].credit)),
             QString());
    expected << lines[i].code + u'=' + QLatin1String(lines[i].mark);
  }
  const auto marked = [&] {
    QStringList marks;
    for (const auto& l : disbursements::clsCheckVoucher(c).GetVoucherDetails(QStringLiteral("CV1")))
      marks << l.Code + u'=' + l.IsAuto;
    return marks;
  };
  QCOMPARE(marked(), expected);
  // With nothing withheld no line is a tax line.
  c.Execute(QStringLiteral("UPDATE WTAX SET WHELD = 0 WHERE CVNO = 'CV1'"));
  expected[5] = wtaxAccount + u'=';
  QCOMPARE(marked(), expected);
}

// A single record has no list fields; a cancelled voucher is found; an
// unknown one is none. The pick list reads the live, unposted vouchers; the
// withholding read names the code and the payee.
void TestCheckVoucherData::singleRecordAndPickLists() {
  CheckVoucherFixture f;
  auto& c = f.c();
  disbursements::clsCheckVoucher q(c);
  QVERIFY(!q.GetVoucherByNumber(QStringLiteral("NONE")));
  c.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1, CVDate = NULL WHERE CVNo = '000002'"));
  const auto r = q.GetVoucherByNumber(QStringLiteral("000002"));
  QVERIFY(r);
  QVERIFY(r->Cancelled);
  QCOMPARE(r->CheckNo, QString());
  QCOMPARE(r->PaidVouchers, qint16(0));
  QCOMPARE(r->CV_Date, r->TransDate.date());
  QCOMPARE(r->PrintCVNo, QStringLiteral("CV-0002"));
  const auto search = c.Call(QStringLiteral("sp_SearchCV"));
  QStringList found;
  for (auto s = search; !s.Eof(); s.MoveNext()) found << s.Text(0) + u'/' + s.Text(5);
  QCOMPARE(found, (QStringList{"000004/104504", "M000005/104406", "M000004/104403", "M000003/104402", "M000002/104401",
                             "000003/104503", "000001/104501"}));
  c.Execute(QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
                           "VALUES ('000003', 3, 10000000, 20000, 178571, 'S0002', 'WC160', 120000, 1071429), "
                           "('000003', 1, 0, 0, 0, 'S0002', 'WC158', 0, 0)"));
  auto w = c.Call(QStringLiteral("sp_Load_WTax"), {QStringLiteral("000003")});
  QCOMPARE(w.RecordCount(), 2);
  QCOMPARE(w.Value(QStringLiteral("RowID")).toInt(), 1);
  w.MoveNext();
  QCOMPARE(w.Text(QStringLiteral("TaxCode")), QStringLiteral("WC160"));
  QCOMPARE(w.Text(QStringLiteral("Description")), QStringLiteral("Purchase of services - corporate supplier"));
  QCOMPARE(w.Text(QStringLiteral("Payee")), QStringLiteral("METRO MEDICAL SUPPLY CORPORATION"));
  QCOMPARE(w.Money(QStringLiteral("Wheld")), test::money("17.8571"));
  QCOMPARE(w.Money(QStringLiteral("Rate")), Currency(2));
}

void TestCheckVoucherData::nextCheckNumber_data() {
  QTest::addColumn<QStringList>("checks");  // bank:number[:cancelled]
  QTest::addColumn<int>("bank");
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("expected");
  QTest::newRow("used and cancelled numbers are stepped past")
      << QStringList{"2:000120:x", "2:000121", "2:000123"} << 2 << 120 << "000122";
  QTest::newRow("a free counter is itself") << QStringList{"2:000056"} << 2 << 57 << "000057";
  QTest::newRow("another bank's numbers do not count") << QStringList{"3:000057"} << 2 << 57 << "000057";
  QTest::newRow("no counter starts from zero") << QStringList{"2:000000"} << 2 << 0 << "000001";
  QTest::newRow("numbers are compared by value") << QStringList{"2:57"} << 2 << 57 << "000058";
}

// The next free number of a bank from its counter on.
void TestCheckVoucherData::nextCheckNumber() {
  QFETCH(QStringList, checks);
  QFETCH(int, bank);
  QFETCH(int, start);
  QFETCH(QString, expected);
  CheckVoucherFixture f;
  auto& c = f.c();
  for (const QString& k : checks) {
    const QStringList p = k.split(u':');
    c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, CheckNo, BankID, Amount, Cancelled) VALUES ('X', ?, ?, 1, ?)"),
              db::Params{p[1], p[0].toInt(), p.size() > 2 ? 1 : 0});
  }
  QCOMPARE(disbursements::GetNextCheckNo(c, qint16(bank), start, QStringLiteral("000000")), expected);
}

ORV_TEST_CLASS(TestCheckVoucherData)
#include "tst_checkVoucherData.moc"
