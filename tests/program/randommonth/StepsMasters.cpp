/*
 * Plays a clerk's changes in the set-up windows during a random month, from payees, tax codes and
 * the chart to periods, banks and equity, and pays and applies advances to suppliers.
 * payeesChanged and chartAndCalendarChanged run their saves one after another through masterSave,
 * which notes a refusal in m.step and lets the next one run. A save draws its record at random,
 * tells what it is about to do through m.is, and then calls a stored procedure or a masters
 * function. An edit first reads the stored row, so that the fields it leaves alone go back as they
 * were. Codes added by one step are found again by later ones through their prefixes (WC9, 64,
 * RM), so additions come before deletions.
 */
#include "RandomMonth.h"
#include "database/LoadedRecord.h"
#include "masters/calendar/CalendarRecords.h"

namespace randommonth {

// One save of a step that plays several, logged after those before it: its
// refusal is told after it and the step goes on with the next.
void masterSave(Month& m, const std::function<void()>& save) {
  // The save starts from an empty step, so that whatever it writes there is its own text; the text
  // of the earlier saves waits in before until joined() puts the two together.
  const QString before = m.step;
  m.step.clear();
  QString refused;
  const auto joined = [&] {
    // With "a" kept in before and "b" written by the save, the step becomes "a; b". When the save
    // wrote nothing, because it found no record to work on, the step stays "a" without a trailing
    // separator.
    m.step = before.isEmpty() ? m.step : m.step.isEmpty() ? before : before + QStringLiteral("; ") + m.step;
  };
  try {
    save();
  } catch (const Refused& r) {
    refused = r.text;
  } catch (const payables::VoucherRefusal& r) {
    refused = r.text;
  } catch (const disbursements::CheckVoucherRefusal& r) {
    refused = r.text;
  } catch (const AppError& e) {
    // An AppError that is no refusal is a failure and ends the step. The texts are joined before
    // it is thrown on, so the log still shows the earlier saves and the one that failed.
    if (!e.isRefusal()) {
      joined();
      throw;
    }
    refused = e.description();
  }
  // The refusal is added before joining, so it stands right behind the save it belongs to. An
  // empty refusal text counts as no refusal here, so whoever throws Refused must give it some
  // words.
  if (!refused.isEmpty()) m.step += QStringLiteral(" (refused: %1)").arg(refused);
  joined();
}

// Read right before the save, the version stands in for the one a window would have loaded with
// the record. A key without a row gives 0.
qint64 rowVersionOf(Month& m, const QString& sql, const QVariant& key) {
  return m.c().Scalar(sql, {key}).toLongLong();
}

// A code the month adds: the prefix and two digits, not on file.
QString freshCode(Month& m, const QString& table, const QString& key, const QString& prefix, int from) {
  // Draws again until the code is not on file, so the range up to 99 must still hold a free one.
  // With from at 10 or more the number has two digits: prefix WC9 from 10 gives WC910 to WC999.
  // Table and column go into the SQL as text because a bound value cannot stand for a name; the
  // code itself is bound.
  for (;;) {
    const QString code = prefix + QString::number(m.between(from, 99));
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {code}).isValid()) return code;
  }
}

// The payee window's Edit and Save: the contact and telephone typed anew,
// at times the ATC with its rate, or the terms.
void payeeEdited(Month& m) {
  const QString vendor = m.chance(70) ? m.anyPayee() : QStringLiteral("S000%1").arg(m.between(3, 6));
  db::Command save(m.c(), QStringLiteral("sp_Update_Vend"));
  save.SetValue(QStringLiteral("@VENDORID"), vendor);
  save.SetValue(QStringLiteral("@CONTACT"), QStringLiteral("Contact %1").arg(m.serial()));
  save.SetValue(QStringLiteral("@PHONE"), QStringLiteral("(02) 8%1-%2").arg(m.between(100, 999)).arg(m.between(1000, 9999)));
  QString what = QStringLiteral("contact and telephone");
  // The terms are drawn only when the tax code was not, so one edit changes one or the other,
  // never both. Code and rate depend on the same draw and stay paired: WC158 with 1, WC160 with 2.
  if (m.chance(30)) {
    const bool goods = m.chance(50);
    save.SetValue(QStringLiteral("@ATC"), goods ? QStringLiteral("WC158") : QStringLiteral("WC160"));
    save.SetValue(QStringLiteral("@WTXRATE"), QVariant::fromValue(Currency(goods ? 1 : 2)));
    what += goods ? QStringLiteral(", ATC WC158 at 1 %") : QStringLiteral(", ATC WC160 at 2 %");
  } else if (m.chance(30)) {
    const int terms = m.between(1, 5);
    save.SetValue(QStringLiteral("@APTERM"), terms);
    what += QStringLiteral(", terms %1").arg(terms);
  }
  save.SetValue(QStringLiteral("@ROWVERSION"),
                rowVersionOf(m, QStringLiteral("SELECT RowVersion FROM VEND WHERE VendorID = ?"), vendor));
  m.is(QStringLiteral("payee %1 edited: %2").arg(vendor, what));
  save.Execute();
}

// The doctors file: a doctor linked to a doctor's payee, or back to the
// demo's own.
void doctorLinked(Month& m) {
  const int n = m.between(1, 3);
  const QString doctor = QStringLiteral("DR-010%1").arg(n);
  // One branch links the doctor to the payee of the same number, DR-0102 to D0002. The other draws
  // from D0001 to D0004 and may hit that same payee, in which case the link is simply saved again.
  const QString payee = m.chance(50) ? QStringLiteral("D000%1").arg(n) : QStringLiteral("D000%1").arg(m.between(1, 4));
  m.is(QStringLiteral("doctor %1 linked to payee %2").arg(doctor, payee));
  m.c().Call(QStringLiteral("sp_Update_Vend_Doctor"),
             {doctor, payee, rowVersionOf(m, QStringLiteral("SELECT RowVersion FROM VENDDOCTOR WHERE DoctorID = ?"), doctor)});
}

// The supplier links of the inventory and of the fixed-asset system: a
// supplier linked to one of the supplier payees.
void supplierLinked(Month& m, bool fixedAsset) {
  const QString supplier =
      fixedAsset ? QStringLiteral("FA0%1").arg(m.between(1, 3)) : QStringLiteral("SUP-000%1").arg(m.between(1, 6));
  const QString payee = QStringLiteral("S000%1").arg(m.between(1, 6));
  m.is(QStringLiteral("%1 supplier %2 linked to payee %3")
           .arg(fixedAsset ? QStringLiteral("fixed-asset") : QStringLiteral("inventory"), supplier, payee));
  // The procedure here and the table the version is read from both depend on fixedAsset and must
  // change together; otherwise the version sent would belong to a row of the other supplier file.
  m.c().Call(fixedAsset ? QStringLiteral("sp_Update_Vend_Supplier_FA") : QStringLiteral("sp_Update_Vend_Supplier"),
             {supplier, payee,
              rowVersionOf(m,
                           QStringLiteral("SELECT RowVersion FROM %1 WHERE SupplierID = ?")
                               .arg(fixedAsset ? QStringLiteral("VENDSUPPLIERFA") : QStringLiteral("VENDSUPPLIER")),
                           supplier)});
}

// The terms window: new terms, or terms of the demo given other days.
void termsSaved(Month& m) {
  // Gives 10 to 120 days in steps of ten, for a new record and for an edited one alike.
  const int days = m.between(1, 12) * 10;
  if (m.chance(30)) {
    m.is(QStringLiteral("new terms of %1 days").arg(days));
    // A new record has no number and no version yet, so NEW stands in the place of the TermsID and
    // a null in that of the RowVersion.
    m.c().Call(QStringLiteral("sp_Update_Terms"),
               {QStringLiteral("NEW"), QStringLiteral("%1 Days").arg(days), days, QStringLiteral("A"), 0, QVariant()});
    return;
  }
  const int id = m.between(1, 7);
  const db::Recordset t =
      m.c().OpenRecordset(QStringLiteral("SELECT Terms, Status, PDC, RowVersion FROM TERMS WHERE TermsID = ?"), {id});
  if (t.Eof()) return;
  m.is(QStringLiteral("terms %1 (%2) given %3 days").arg(id).arg(t.Text(0).trimmed()).arg(days));
  // Only the days change. The description, status and PDC flag go back as read, so terms described
  // with one number of days can end up holding another.
  m.c().Call(QStringLiteral("sp_Update_Terms"), {QString::number(id), t.Text(0), days, t.Text(1).trimmed(),
                                                 t.Value(2).toInt() != 0 ? 1 : 0, t.Value(3).toLongLong()});
}

// The payable types window: a type's payables account moved between trade
// and non-trade under the vouchers already on it, and put back the next
// time (the vouchers of a moved type are refused on the old account
// meanwhile).
void payableTypeMoved(Month& m) {
  // The account each type belongs on, against which a moved type is recognized and to which it
  // returns. It must hold every code from 1 to 10, as the draw below looks its account up here.
  const QMap<int, QString> demo{{1, "2010"}, {2, "2010"}, {3, "2010"}, {4, "2010"}, {5, "2020"},
                                {6, "2020"}, {7, "2021"}, {8, "2020"}, {9, "2020"}, {10, "2020"}};
  int code = 0;
  QString account;
  // Looks for a type that is off its own account. Types unknown to the map are passed over, and
  // the loop runs to the end, so the highest code would win if several were off. As a type is
  // moved only when none is found, this step keeps at most one away at a time.
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Code, APAcct FROM APTYPE ORDER BY Code")); !r.Eof(); r.MoveNext())
    if (demo.contains(r.Value(0).toInt()) && r.Text(1).trimmed() != demo[r.Value(0).toInt()]) {
      code = r.Value(0).toInt();
      account = demo[code];
    }
  // Code 0 means that no type is off its account, so one is moved now. Type 7 on 2021, for
  // example, goes to 2010; the next call finds 2010 where the map has 2021 and puts it back.
  if (code == 0) {
    code = m.between(1, 10);
    account = demo[code] == QLatin1String("2010") ? QStringLiteral("2020") : QStringLiteral("2010");
  }
  const db::Recordset t = m.c().OpenRecordset(
      QStringLiteral("SELECT Description, Status, AcctCode, APAcct, ITxAcctCode, DisAcctCode, RowVersion FROM APTYPE "
                     "WHERE Code = ?"),
      {code});
  if (t.Eof()) return;
  m.is(QStringLiteral("payable type %1 (%2) moved from %3 to %4")
           .arg(QString::number(code), t.Text(0).trimmed(), t.Text(3).trimmed(), account));
  m.c().Call(QStringLiteral("sp_Update_PayableType"),
             {QString::number(code), t.Text(0), t.Text(1).trimmed(), QStringLiteral("0"), t.Text(2).trimmed(), account,
              t.Text(4).trimmed(), t.Text(5).trimmed(), t.Value(6).toLongLong()});
}

// The tax codes window: a new withholding code at one of the rates, or a
// code's description typed anew (its rate and account kept).
void taxCodeSaved(Month& m) {
  db::Command save(m.c(), QStringLiteral("sp_Update_TaxAcctCode"));
  if (m.chance(40)) {
    const QString code = freshCode(m, QStringLiteral("WTAXCODE"), QStringLiteral("TaxCode"), QStringLiteral("WC9"), 10);
    const int rate = QList<int>{1, 2, 5, 10, 15}[m.between(0, 4)];
    save.SetValue(QStringLiteral("@TAXCODE"), code);
    save.SetValue(QStringLiteral("@DESCRIPTION"), QStringLiteral("Other income payments at %1 %").arg(rate));
    save.SetValue(QStringLiteral("@TAXPERCENT"), QString::number(rate));
    // The two branches differ in what they send: an added code has ADDONLY set and no row version,
    // while an edited one has it cleared and carries the version read with its description.
    save.SetValue(QStringLiteral("@ADDONLY"), true);
    m.is(QStringLiteral("tax code %1 added at %2 %").arg(code).arg(rate));
  } else {
    const auto pick = m.oneOf(QStringLiteral("SELECT TaxCode FROM WTAXCODE ORDER BY TaxCode"));
    if (!pick) return;
    const QString code = pick->at(0).toString().trimmed();
    const db::Recordset t = m.c().OpenRecordset(
        QStringLiteral("SELECT TaxDesc, TaxPercent, RowVersion FROM WTAXCODE WHERE TaxCode = ?"), {code});
    const QString was = t.Text(0).trimmed();
    // Adds the suffix or takes it off again, so repeated edits switch between two texts and the
    // description does not grow. The 6 is the length of the suffix with its leading space and must
    // follow any change to it.
    const QString now = was.endsWith(QLatin1String(" (BIR)")) ? was.chopped(6) : was + QStringLiteral(" (BIR)");
    save.SetValue(QStringLiteral("@TAXCODE"), code);
    save.SetValue(QStringLiteral("@DESCRIPTION"), now);
    save.SetValue(QStringLiteral("@TAXPERCENT"), t.Money(1).toString());
    save.SetValue(QStringLiteral("@ADDONLY"), false);
    save.SetValue(QStringLiteral("@ROWVERSION"), t.Value(2).toLongLong());
    m.is(QStringLiteral("tax code %1 described \"%2\"").arg(code, now));
  }
  save.Execute();
}

// A payee entered a second time under a new code: a voucher entered for it
// (withholding at times) and paid at times, then the payee window's merge
// of it into the first (its documents moved over, the code deleted).
void payeeMerged(Month& m) {
  // The new payee copies the company and class of an existing one, so the two differ by code. The
  // code is taken from the row the insert returns, and the voucher, the check and the merge below
  // all use it.
  const QString original = m.anyPayee();
  const db::Recordset o =
      m.c().OpenRecordset(QStringLiteral("SELECT Company, Class FROM VEND WHERE VendorID = ?"), {original});
  db::Command add(m.c(), QStringLiteral("sp_Insert_Vend"));
  add.SetValue(QStringLiteral("@COMPANY"), o.Text(0).trimmed());
  add.SetValue(QStringLiteral("@CLASS"), o.Text(1).trimmed());
  add.SetValue(QStringLiteral("@CONTACT"), QStringLiteral("entered again"));
  m.is(QStringLiteral("payee %1 entered again").arg(original));
  const QString spare = add.Execute().Text(QStringLiteral("VendorID")).trimmed();
  m.step += QStringLiteral(" as ") + spare;
  if (m.chance(80)) {
    masterSave(m, [&] {
      const Currency gross = m.amount(20000);
      const bool withhold = m.chance(50);
      // Two percent, the same rate the invoice row states for WC160. A gross of 1,500.00 withholds
      // 30.00 and leaves a voucher of 1,470.00: the expense debit of 1,500.00 equals the 30.00
      // withheld plus the payables credit of 1,470.00. That credit is given in payablesCredit and
      // is not among the lines.
      const Currency withheld = withhold ? centavos(gross.raw() * 2 / 100) : Currency();
      payables::VoucherEntry e;
      e.voucherDate = m.someDay();
      e.vendorID = spare;
      e.payee = o.Text(0).trimmed();
      e.particular = QStringLiteral("Invoice of %1").arg(spare);
      e.amount = gross - withheld;
      e.terms = 1;
      e.dueDate = e.voucherDate;
      e.userCode = kUser;
      e.account = QStringLiteral("2020");
      e.payablesCredit = e.amount;
      e.lines << payables::VoucherAccountLine{QStringLiteral("6410"), QString(), QStringLiteral("Service"), gross, {}};
      if (withhold)
        e.lines << payables::VoucherAccountLine{withholdingAccountOf(m, QStringLiteral("WC160")), QString(),
                                                QStringLiteral("Withheld"), {}, withheld};
      payables::VoucherInvoiceLine inv;
      inv.seqNo = 1;
      inv.invoice = QStringLiteral("SI-%1").arg(m.serial());
      inv.invDate = e.voucherDate;
      inv.amount = gross;
      // The invoice row names the tax only when there is a withholding line in the ledger part,
      // and both carry the same amount, so the two sides of the voucher agree.
      if (withhold) {
        inv.taxCode = QStringLiteral("WC160");
        inv.taxRate = Currency(2);
        inv.withheld = withheld;
      }
      e.invoices << inv;
      m.is(QStringLiteral("AP voucher of %1 dated %2: %3, %4 withheld").arg(spare, day(e.voucherDate), text(gross), text(withheld)));
      const QString voucher = payables::saveVoucher(m.c(), e).voucher;
      m.step += QStringLiteral(" = ") + voucher;
      // Approval belongs to the same save as the voucher: if the voucher is refused, the exception
      // leaves the lambda and nothing is approved.
      if (m.chance(70)) approveForPayment(m, voucher);
    });
    // Tried whether or not a voucher was entered or approved before. Having its own masterSave, a
    // refusal here does not keep the merge below from being tried.
    if (m.chance(50)) masterSave(m, [&] { checkVoucherOf(m, spare); });
  }
  masterSave(m, [&] {
    m.is(QStringLiteral("%1 merged into %2").arg(spare, original));
    // A refused merge throws here, so the entries of approvedAs are rewritten only once the
    // documents have moved. An entry starts with the payee's code and a space; only that first
    // word is replaced and the rest is kept.
    masters::mergePayees(m.c(), spare, original);
    // The vouchers approved under the second code are the first's now.
    for (QString& as : m.approvedAs)
      if (as.section(u' ', 0, 0) == spare) as = original + u' ' + as.section(u' ', 1);
  });
}

// The payees' set-up gone over: a payee edited, a doctor's and the
// suppliers' links, terms, a payable type's account and, at times, a
// payee entered twice merged.
void payeesChanged(Month& m) {
  m.is(QStringLiteral("the payees' set-up:"));
  masterSave(m, [&] { payeeEdited(m); });
  masterSave(m, [&] { doctorLinked(m); });
  masterSave(m, [&] { supplierLinked(m, false); });
  masterSave(m, [&] { supplierLinked(m, true); });
  masterSave(m, [&] { termsSaved(m); });
  masterSave(m, [&] { taxCodeSaved(m); });
  masterSave(m, [&] { payableTypeMoved(m); });
  // payeeMerged calls masterSave itself. Its inner calls join their texts to its own opening, and
  // this outer call then joins the whole to the saves before it.
  if (m.chance(60)) masterSave(m, [&] { payeeMerged(m); });
}

// The chart of accounts window: an account added (a code of the range the
// month adds from) or renamed, a GL group added below Repairs or renamed,
// and an account or group the month added deleted, or one in use (refused).
void chartSaved(masters::ChartSaveOutcome outcome) {
  // saveAccount and saveGLGroup tell these two outcomes by their return value. Thrown as Refused,
  // they reach masterSave like any other refusal; without this a save that did not happen would be
  // logged as done.
  if (outcome == masters::ChartSaveOutcome::TakenMeanwhile) throw Refused{QStringLiteral("the code was taken meanwhile")};
  if (outcome == masters::ChartSaveOutcome::DeletedMeanwhile) throw Refused{QStringLiteral("the code was deleted meanwhile")};
}

void accountSaved(Month& m) {
  masters::AccountEntry e;
  if (m.chance(70)) {
    // Draws from 6450 to 6499, which keeps clear of 6410, the account that vouchers and batches
    // are posted to. The later queries find these accounts again by the pattern 64 and two more
    // characters.
    e.code = freshCode(m, QStringLiteral("ACCTCODE"), QStringLiteral("Code"), QStringLiteral("64"), 50);
    e.description = QStringLiteral("Repairs - Item %1").arg(m.serial());
    e.group = QStringLiteral("REPM");
    e.subsidiary = QStringLiteral("0");
    m.is(QStringLiteral("account %1 added in group REPM").arg(e.code));
  } else {
    const auto a = m.oneOf(QStringLiteral("SELECT Code, Description, COALESCE(BudgetClassID, ''), COALESCE(Mast_Dept, ''), "
                                          "COALESCE(GLGroup, ''), COALESCE(Subsidiary, 0), COALESCE(DefaultDept, ''), "
                                          "COALESCE(VendorID, '') FROM ACCTCODE WHERE Code IN ('1050', '2010', '2020', "
                                          "'2031', '6150', '6410') OR Code LIKE '64__' ORDER BY Code"));
    if (!a) return;
    e.isNew = false;
    e.code = a->at(0).toString().trimmed();
    // The stored record is read before anything is changed and goes with the entry, so the save
    // has the state the edit started from. The fields filled below from the query matter as well:
    // the entry carries the whole account, not just the new description.
    e.loaded = database::LoadedRecord::read(m.c(), {masters::accountRecord(e.code)});
    const QString was = a->at(1).toString().trimmed();
    e.description = was.endsWith(QLatin1String(" (Hospital)")) ? was.chopped(11) : was + QStringLiteral(" (Hospital)");
    e.budget = a->at(2).toString();
    e.reportingOnly = a->at(3).toString();
    e.group = a->at(4).toString().trimmed();
    e.subsidiary = a->at(5).toString();
    e.defaultDept = a->at(6).toString();
    e.vendorID = a->at(7).toString();
    m.is(QStringLiteral("account %1 renamed \"%2\"").arg(e.code, e.description));
  }
  chartSaved(masters::saveAccount(m.c(), e));
}

void groupSaved(Month& m) {
  masters::GLGroupEntry e;
  if (m.chance(50)) {
    e.code = freshCode(m, QStringLiteral("GLGROUP"), QStringLiteral("GLGroup"), QStringLiteral("RM"), 10);
    // The description is in capitals, and so is the suffix used when renaming below: the check for
    // an existing suffix is case-sensitive and would miss one written otherwise.
    e.description = QStringLiteral("REPAIRS - UNIT %1").arg(m.serial());
    e.mainGroup = QStringLiteral("REPM");
    m.is(QStringLiteral("GL group %1 added below REPM").arg(e.code));
  } else {
    const auto g = m.oneOf(QStringLiteral("SELECT GLGroup, Description, COALESCE(MainGroup, ''), Type, COALESCE(Class, '') "
                                          "FROM GLGROUP WHERE GLGroup IN ('REPM', 'UTIL', 'APT', 'APNT') OR GLGroup LIKE "
                                          "'RM%' ORDER BY GLGroup"));
    if (!g) return;
    e.isNew = false;
    e.code = g->at(0).toString().trimmed();
    e.loaded = database::LoadedRecord::read(m.c(), {masters::glGroupRecord(e.code)});
    const QString was = g->at(1).toString().trimmed();
    e.description = was.endsWith(QLatin1String(" - HOSPITAL")) ? was.chopped(11) : was + QStringLiteral(" - HOSPITAL");
    e.mainGroup = g->at(2).toString().trimmed();
    e.type = g->at(3).toString().trimmed();
    e.groupClass = g->at(4).toString().trimmed();
    m.is(QStringLiteral("GL group %1 renamed \"%2\"").arg(e.code, e.description));
  }
  chartSaved(masters::saveGLGroup(m.c(), e));
}

void chartCodeDeleted(Month& m, test::ScriptedPrompts& prompts) {
  const bool group = m.chance(40);
  // A group is offered only while no account belongs to it. Accounts are not checked for use here,
  // so one that has been posted to can be drawn and is left to the verify procedure.
  const auto made = m.oneOf(group ? QStringLiteral("SELECT GLGroup FROM GLGROUP WHERE GLGroup LIKE 'RM%' AND NOT EXISTS "
                                                   "(SELECT 1 FROM ACCTCODE a WHERE a.GLGroup = GLGROUP.GLGroup) ORDER BY GLGroup")
                                  : QStringLiteral("SELECT Code FROM ACCTCODE WHERE Code LIKE '64__' AND Code <> '6410' "
                                                   "ORDER BY Code"));
  // Without a code of the month's own, or in the remaining draws, the choice falls on REPM or
  // 6410, which are in use, so that the refusal is played too.
  const QString code = made && m.chance(90) ? made->at(0).toString().trimmed()
                       : group            ? QStringLiteral("REPM")
                                          : QStringLiteral("6410");
  m.is(QStringLiteral("%1 %2 deleted").arg(group ? QStringLiteral("GL group") : QStringLiteral("account"), code));
  // The answer is queued before the call because the question is asked inside it. The count of
  // messages taken next marks where this deletion begins: the prompts are shared by all the saves
  // of the step, and the refusal should quote only its own.
  prompts.answer(forms::vbYes);  // sure?
  const qsizetype told = prompts.messages().size();
  if (!masters::deleteUnusedCode(code, group ? QStringLiteral("sp_VerifyGLGroup") : QStringLiteral("sp_VerifyAcct"),
                                 group ? QStringLiteral("DELETE FROM GLGROUP WHERE GLGroup = ?")
                                       : QStringLiteral("DELETE FROM ACCTCODE WHERE Code = ?")))
    throw Refused{prompts.messages().mid(told).join(QStringLiteral(" "))};
}

// The cost centers window: a cost center added or renamed, and one the
// month added deleted, or one in use (refused).
void costCenterSaved(Month& m) {
  if (m.chance(60)) {
    const QString code = freshCode(m, QStringLiteral("CSTCTR"), QStringLiteral("CstCtr"), QStringLiteral("RM"), 10);
    m.is(QStringLiteral("cost center %1 added").arg(code));
    m.c().Call(QStringLiteral("sp_Update_CstCtr"), {code, QStringLiteral("WARD %1").arg(m.serial()), QStringLiteral("NEW")});
    return;
  }
  const auto c = m.oneOf(QStringLiteral("SELECT CstCtr, Description FROM CSTCTR ORDER BY CstCtr"));
  if (!c) return;
  const QString code = c->at(0).toString().trimmed(), was = c->at(1).toString().trimmed();
  // Works like the other renames: WARD 5 becomes WARD 5 DEPT and the next time WARD 5 again. The 5
  // cut off is the length of the suffix with its space.
  const QString now = was.endsWith(QLatin1String(" DEPT")) ? was.chopped(5) : was + QStringLiteral(" DEPT");
  m.is(QStringLiteral("cost center %1 renamed \"%2\"").arg(code, now));
  // As the window saves a record it opened: compared with what it loaded.
  const database::LoadedRecord opened = database::LoadedRecord::read(m.c(), {masters::costCenterRecord(code)});
  database::saveUnchanged(m.c(), "sp_Update_CstCtr", opened, [&] {
    m.c().Call(QStringLiteral("sp_Update_CstCtr"), {code, now, QStringLiteral("EDIT")});
  }, database::WhenGone::LeaveToSave);
}

void deletedUnlessUsed(test::ScriptedPrompts& prompts, const QString& verify, const QString& code,
                       const QString& statement) {
  const qsizetype told = prompts.messages().size();
  // The callback returns true at once, so no answer is queued in the prompts as chartCodeDeleted
  // does. The procedure, the code and the statement must all concern the same table, since one
  // decides whether the other may delete.
  if (!masters::calendar::DeleteUnlessUsed(verify, code, QStringLiteral("Cannot delete %1 because it was used.").arg(code),
                                           [] { return true; }, statement)) {
    QStringList said = prompts.messages().mid(told);
    // A deletion can fail without a message. The fixed words then keep the text from being empty,
    // which masterSave would take for a save that went through.
    throw Refused{said.isEmpty() ? QStringLiteral("not deleted") : said.join(QStringLiteral(" "))};
  }
}

void costCenterDeleted(Month& m, test::ScriptedPrompts& prompts) {
  const auto made = m.oneOf(QStringLiteral("SELECT CstCtr FROM CSTCTR WHERE CstCtr LIKE 'RM%' ORDER BY CstCtr"));
  // ADM is the cost center the month's own entries use, so falling back on it plays the deletion
  // of one in use.
  const QString code = made && m.chance(90) ? made->at(0).toString().trimmed() : QStringLiteral("ADM");
  m.is(QStringLiteral("cost center %1 deleted").arg(code));
  deletedUnlessUsed(prompts, QStringLiteral("sp_VerifyCstCtr"), code, QStringLiteral("DELETE FROM CSTCTR WHERE CstCtr = ?"));
}

// The periods window: a month three years on added (one on file already
// is refused), or one added before deleted, or the month's AP voucher
// counter raised.
void periodSaved(Month& m, test::ScriptedPrompts& prompts) {
  // Three years ahead keeps the added periods away from the month being played. The query takes
  // every period from there on as one added by this step, so a deletion never touches an earlier
  // one.
  const QString ahead = dates::period(m.first.addYears(3));
  const auto added = m.oneOf(QStringLiteral("SELECT Period FROM PERIODS WHERE Period >= ? ORDER BY Period"), {ahead});
  if (added && m.chance(50)) {
    const QString period = added->at(0).toString().trimmed();
    m.is(QStringLiteral("period %1 deleted").arg(period));
    deletedUnlessUsed(prompts, QStringLiteral("sp_VerifyPeriod"), period, QStringLiteral("DELETE FROM PERIODS WHERE Period = ?"));
    return;
  }
  // Draws one of twelve months. For a month played in March 2024 they run from March 2027 to
  // February 2028. The end of the period is the day before the next month starts, which gives 29
  // February 2028 without a table of month lengths; this needs m.first to be the first of its
  // month.
  const QDate month = m.first.addYears(3).addMonths(m.between(0, 11));
  const QString period = dates::period(month);
  if (m.chance(70)) {
    m.is(QStringLiteral("period %1 added").arg(period));
    m.c().Call(QStringLiteral("sp_Update_Period"), {period, month, month.addMonths(1).addDays(-1), QString(), false,
                                                    QStringLiteral("NEW")});
    return;
  }
  const db::Recordset p =
      m.c().OpenRecordset(QStringLiteral("SELECT PD_Start, PD_END, APVoucher FROM PERIODS WHERE Period = ?"), {m.period()});
  if (p.Eof()) return;
  // Adds 0 to 3, so the counter is never lowered and may stay as it is. A raised counter leaves a
  // gap in the voucher numbers, while a lowered one could lead back to numbers already given out.
  const qint64 counter = p.Value(2).toLongLong() + m.between(0, 3);
  m.is(QStringLiteral("the AP voucher counter of %1 set to %2").arg(m.period()).arg(counter));
  const database::LoadedRecord opened = database::LoadedRecord::read(m.c(), {masters::periodRecord(m.period())});
  database::saveUnchanged(m.c(), "sp_Update_Period", opened, [&] {
    m.c().Call(QStringLiteral("sp_Update_Period"),
               {m.period(), p.Date(0), p.Date(1), QString::number(counter), true, QStringLiteral("EDIT")});
  }, database::WhenGone::LeaveToSave);
}

// The bank set-up: a bank's name edited; the equity set-up: the year's
// shares (more treasury shares than issued are refused).
void bankRenamed(Month& m) {
  const int bank = m.between(1, 2);
  const db::Recordset b = m.c().OpenRecordset(
      QStringLiteral("SELECT Description, Acct, Status, COALESCE(ChkReportName, ''), RowVersion FROM BANK WHERE BankID = ?"), {bank});
  if (b.Eof()) return;
  const QString was = b.Text(0).trimmed();
  const QString now = was.endsWith(QLatin1String(" - MAIN")) ? was.chopped(7) : was + QStringLiteral(" - MAIN");
  m.is(QStringLiteral("bank %1 renamed \"%2\"").arg(bank).arg(now));
  // Only the name is new; the account, status and check report go back as read, together with the
  // row version from the same query.
  m.c().Call(QStringLiteral("sp_Update_Bank"), {QString::number(bank), now, b.Text(1).trimmed(), b.Text(2).trimmed(),
                                                b.Text(3).trimmed(), b.Value(4).toLongLong()});
}

void equitySaved(Month& m) {
  const Currency issued = Currency(qint64(m.between(10, 50)) * 100000);
  // Normally at most 90,000 against at least 1,000,000 issued, so the save has no reason to refuse
  // it. The other case exceeds the issued shares by 1,000 whatever was drawn, so that the refusal
  // is sure to be met.
  const Currency treasury = m.chance(10) ? issued + Currency(1000) : Currency(qint64(m.between(0, 9)) * 10000);
  const QString year = QString::number(m.first.year());
  m.is(QStringLiteral("equity of %1: %2 issued, %3 in treasury").arg(year, text(issued), text(treasury)));
  m.c().Call(QStringLiteral("sp_Update_Equity"),
             {year, QVariant::fromValue(issued * qint64(2)), QVariant::fromValue(issued * qint64(2)), QVariant::fromValue(issued),
              QVariant::fromValue(issued), QVariant::fromValue(treasury)});
}

// The chart, the calendar, the banks and the equity gone over in their
// set-up windows.
void chartAndCalendarChanged(Month& m) {
  test::ScriptedPrompts prompts;
  // Puts the scripted prompts in force for all the saves below. Declared after prompts, the scope
  // ends before the object it refers to is destroyed.
  test::ScriptedPrompts::Scope scope{prompts};
  m.is(QStringLiteral("the chart and the calendar:"));
  masterSave(m, [&] { accountSaved(m); });
  masterSave(m, [&] { groupSaved(m); });
  masterSave(m, [&] { chartCodeDeleted(m, prompts); });
  masterSave(m, [&] { costCenterSaved(m); });
  masterSave(m, [&] { costCenterDeleted(m, prompts); });
  masterSave(m, [&] { periodSaved(m, prompts); });
  masterSave(m, [&] { bankRenamed(m); });
  masterSave(m, [&] { equitySaved(m); });
}

void advancePaid(Month& m, const QString& vendor) {
  const int bank = m.between(1, 2);
  const Currency amount = m.amount(20000);
  disbursements::CheckVoucherEntry e =
      checkVoucherHead(m, vendor, bank, m.someDay(), QStringLiteral("Advance to %1").arg(vendor));
  e.amount = amount;
  e.checkAmount = amount;
  // The advance is debited to its own account and credited to the bank, with no entry in payments,
  // as it settles no voucher. Both lines carry the amount of the check, so the entry balances.
  e.lines = {{kAdvances, QString(), QStringLiteral("Advance"), amount, {}},
             {e.bankAccount, QString(), QStringLiteral("Bank"), {}, amount}};
  m.is(QStringLiteral("advance to %1 dated %2 on bank %3, check %4: %5")
           .arg(vendor, day(e.cvDate))
           .arg(bank)
           .arg(e.checkNo, text(amount)));
  m.step += QStringLiteral(" = ") + disbursements::saveCheckVoucher(m.c(), e).cvNo;
}

// A delivery of `gross` against the open advance `r`, `applied` of it
// applied: the invoice and the advance's negative row, the purchase and the
// advance's credit, the payable the rest (a debit when the advance is the
// more).
payables::VoucherEntry voucherAgainstAdvance(Month& m, const QString& vendor, const db::Recordset& r, const Currency& gross,
                                             const Currency& applied) {
  payables::VoucherEntry e;
  // The voucher is never dated before the advance it applies.
  e.voucherDate = std::max(m.someDay(), r.Date(QStringLiteral("CVDate")));
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Delivery against advance %1").arg(r.Text(QStringLiteral("DisplayCVNo")));
  // With a gross of 8,000 and 3,000 applied, the payable is a credit of 5,000, and the debit of
  // 8,000 equals the credits of 3,000 and 5,000. With a gross of 2,000 the amount is -1,000 and
  // turns into a debit of 1,000, so 2,000 and 1,000 equal the 3,000 applied. The debit is given as
  // a positive figure.
  e.amount = gross - applied;
  e.terms = 1;
  e.dueDate = e.voucherDate;
  e.userCode = kUser;
  e.account = QStringLiteral("2010");
  if (e.amount < Currency()) e.payablesDebit = applied - gross;
  else e.payablesCredit = e.amount;
  e.lines = {{QStringLiteral("1050"), QString(), QStringLiteral("Purchase"), gross, {}},
             {kAdvances, QString(), QStringLiteral("Advance applied"), {}, applied}};
  // The applied part is a negative invoice row, so the rows add up to the voucher's amount: -3,000
  // and 8,000 give 5,000. The row shows the display number of the check voucher, while the entry
  // in advances also carries the CVNo.
  payables::VoucherInvoiceLine advance;
  advance.seqNo = 1;
  advance.invoice = QStringLiteral("ADVANCES");
  advance.rr = r.Text(QStringLiteral("DisplayCVNo"));
  advance.amount = -applied;
  payables::VoucherInvoiceLine invoice;
  invoice.seqNo = 2;
  invoice.invoice = QStringLiteral("SI-%1").arg(m.serial());
  invoice.invDate = e.voucherDate;
  invoice.amount = gross;
  e.invoices = {advance, invoice};
  e.advances = QList<app::clsDocumentAmount>{{r.Text(QStringLiteral("CVNo")), advance.rr, applied}};
  return e;
}

void advanceApplied(Month& m, const QString& vendor) {
  const db::Recordset open = m.c().Call(QStringLiteral("sp_Load_AdvancesToApply"), {vendor, QString()});
  // Applies the first advance with something left and returns, so one call makes at most one
  // voucher. Without such an advance nothing is saved and the step stays as it was.
  for (auto r = open; !r.Eof(); r.MoveNext()) {
    const Currency left = r.Money(QStringLiteral("Balance"));
    if (left <= Currency()) continue;
    // At times one more than is left: with 500 left, 501 is applied. The gross is built on top of
    // the applied amount, so the invoice covers it in both cases.
    const Currency applied = m.chance(10) ? left + Currency(1) : m.partOf(left);
    const Currency gross = applied + m.amount(20000);
    const payables::VoucherEntry e = voucherAgainstAdvance(m, vendor, r, gross, applied);
    m.is(QStringLiteral("AP voucher of %1 dated %2: invoice %3, %4 of advance %5 (%6 left) applied")
             .arg(vendor, day(e.voucherDate), text(gross), text(applied), e.invoices[0].rr, text(left)));
    m.step += QStringLiteral(" = ") + payables::saveVoucher(m.c(), e).voucher;
    return;
  }
}

void advanceToSupplier(Month& m) {
  const QString vendor = m.payee();
  const bool open = !m.c().Call(QStringLiteral("sp_Load_AdvancesToApply"), {vendor, QString()}).Eof();
  if (!open || m.chance(30)) {
    advancePaid(m, vendor);
    // Wrapped, so that a refused application is noted behind the advance, which stays paid. It may
    // also use up an older advance, as advanceApplied takes the first one with a balance. The call
    // at the end is not wrapped: there the application is the whole step, and its refusal goes to
    // the caller.
    if (m.chance(70)) masterSave(m, [&] { advanceApplied(m, vendor); });
    return;
  }
  advanceApplied(m, vendor);
}

}  // namespace randommonth
