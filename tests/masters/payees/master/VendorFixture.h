#pragma once
#include <QDate>
#include <QString>

#include "TestDb.h"
#include "platform/db/Connection.h"

namespace orv::test {

inline QVariant amount(const char* text) { return db::Params::money(Currency::parse(QString::fromLatin1(text))); }

// The payees' documents of the first quarter of 2024, for the VAT, the
// withholding and the per-payee reports:
//  - ACME (V0001): two live vouchers of January with VAT invoices (one of
//    them beside a zero-VAT invoice), a cancelled one, a credit memo; a
//    payment by a live check voucher and one by a cancelled one;
//  - DELA PEÑA (V0002, a 12-digit TIN with dashes, a comma, quotes, "&"
//    and "Ñ" in its name): a check voucher whose input VAT (its journal's,
//    as its invoice shows it) ends in half a centavo;
//  - NO TIN SUPPLY (V0003): no TIN, no address, a voucher of February;
//  - a doctor (D0001), whose linked doctor gives the names and the TIN, a
//    voucher of March, and a voucher of April (outside the quarter);
//  - withholding at 1 %, 2 %, 2.5 % and 10 %.
inline void seedVendorDocuments(db::Connection& c) {
  using db::Params;
  const auto payee = [&](const char* id, const char* cls, const char* name, const char* tin, const char* a1,
                         const char* a2) {
    c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, TIN, ADDR1, ADDR2, Active) VALUES (?, ?, ?, ?, ?, ?, 1)"),
              Params{QString::fromLatin1(id), QString::fromUtf8(name), QString::fromLatin1(cls), QString::fromLatin1(tin),
                     a1 ? QVariant(QString::fromUtf8(a1)) : QVariant(), a2 ? QVariant(QString::fromUtf8(a2)) : QVariant()});
  };
  payee("V0001", "", "ACME MEDICAL, INC.", "111-222-333", "12 Rizal St., Brgy. 5", "Manila");
  payee("V0002", "", "JOSÉ \"PEPE\" DELA PEÑA & CO.", "123-456-789-012", "Calle Ñino", "Cebu City");
  payee("V0003", "", "NO TIN SUPPLY", "", nullptr, nullptr);
  payee("D0001", "D", "DR. MARIA O'HARA", "999", "Med Tower", "");
  c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TinNum, Status)"
                           " VALUES ('DR-1', 'O''HARA', 'MARIA', 'SANTOS', '444-555-666', 'A')"));
  c.Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES ('DR-1', 'D0001')"));

  const auto voucher = [&](const char* no, const char* vendor, const char* period, int month, int day, const char* amt,
                           int cancelled) {
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period, Cancelled)"
                             " VALUES (?, ?, ?, ?, ?, 'PRINTED NAME', ?, ?)"),
              Params{QString::fromLatin1(no), QString::fromLatin1(vendor), QDate(2024, month, day),
                     QStringLiteral("Voucher ") + QString::fromLatin1(no), amount(amt), QString::fromLatin1(period), cancelled});
  };
  voucher("APV-0001", "V0001", "202401", 1, 10, "11200", 0);
  voucher("APV-0002", "V0001", "202401", 1, 20, "2240", 1);
  voucher("APV-0003", "V0001", "202401", 1, 25, "3000", 0);
  voucher("CM-0001", "V0001", "202401", 1, 28, "-560", 0);
  voucher("APV-0004", "V0003", "202402", 2, 5, "1120", 0);
  voucher("APV-0005", "D0001", "202403", 3, 15, "20000", 0);
  voucher("APV-0006", "D0001", "202404", 4, 2, "5000", 0);
  c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period, Cancelled) VALUES"
                           " ('CV-0001', ?, ?, 'V0002', 'DELA PENA', '202401', 0), ('CV-0002', ?, ?, 'V0001', 'ACME', '202401', 0),"
                           " ('CV-0003', ?, ?, 'V0001', 'ACME', '202401', 1)"),
            Params{QDate(2024, 1, 12), amount("5600.005"), QDate(2024, 1, 30), amount("5000"), QDate(2024, 1, 31), amount("1000")});
  const auto invoice = [&](const char* voucher, const char* source, int seq, const char* no, const char* amt, const char* vat) {
    c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, InvDate, Amount, AmountVAT, Period, SeqNo, Source)"
                             " VALUES (?, '', ?, ?, ?, ?, '', ?, ?)"),
              Params{QString::fromLatin1(voucher), QString::fromLatin1(no), QDate(2024, 1, 5), amount(amt), amount(vat), seq,
                     QString::fromLatin1(source)});
  };
  invoice("APV-0001", "AP", 1, "SI-101", "11200", "1200");
  invoice("APV-0001", "AP", 2, "SI-102", "500", "0");
  invoice("APV-0002", "AP", 1, "SI-201", "2240", "240");
  invoice("APV-0003", "AP", 1, "SI-301", "3000", "321.4286");
  invoice("CM-0001", "AP", 1, "CM-9", "-560", "-60");
  invoice("CV-0001", "CD", 1, "OR-55", "5600.005", "600.005");
  invoice("APV-0004", "AP", 1, "SI-401", "1120", "120");
  invoice("APV-0005", "AP", 1, "PF-1", "20000", "2142.8571");
  invoice("APV-0006", "AP", 1, "PF-2", "5000", "535.7143");
  // The credit memo's journal reverses its VAT on the input VAT account.
  c.Execute(QStringLiteral("UPDATE SYS SET VATCode = '1060'"));
  c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) VALUES"
                           " ('CM-0001', 1, '2010', '', '', ?, 0, '202401'), ('CM-0001', 2, '5100', '', '', 0, ?, '202401'),"
                           " ('CM-0001', 3, '1060', '', '', 0, ?, '202401')"),
            Params{amount("560"), amount("500"), amount("60")});
  // The check voucher's journal books its VAT on the input VAT account, its
  // bank's cash account paying the whole.
  c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct) VALUES (1, 'CITY BANK', '1010')"));
  c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Debit, Credit) VALUES"
                           " ('CV-0001', 1, '5100', ?, 0), ('CV-0001', 2, '1060', ?, 0), ('CV-0001', 3, '1010', 0, ?)"),
            Params{amount("5000"), amount("600.005"), amount("5600.005")});
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES"
                           " ('CV-0002', 'CD', 'APV-0001', ?, 1), ('CV-0003', 'CD', 'APV-0001', ?, 1)"),
            Params{amount("5000"), amount("1000")});
  // Withholding: a fraction in millionths (1 % = 10000); the gross is the
  // invoice line's amount with VAT, as the voucher save writes it.
  const auto wtax = [&](const char* voucher, int seq, const char* code, const char* gross, qint64 rate, const char* withheld) {
    c.Execute(QStringLiteral("INSERT INTO APWTAX (Voucher, SeqNo, TaxCode, Gross, TaxRate, Amount) VALUES (?, ?, ?, ?, ?, ?)"),
              Params{QString::fromLatin1(voucher), seq, QString::fromLatin1(code), amount(gross), rate, amount(withheld)});
  };
  wtax("APV-0001", 1, "WC158", "11200", 10000, "100");
  wtax("APV-0001", 2, "WC160", "500", 20000, "10");
  wtax("APV-0002", 1, "WC158", "2240", 10000, "20");      // cancelled
  wtax("APV-0003", 1, "WI160", "3000", 25000, "66.96");
  wtax("APV-0004", 1, "WC158", "1120", 10000, "10");      // February
  wtax("APV-0005", 1, "WI010", "20000", 100000, "1785.71");
}

// The hospital's registration row.
inline void seedRegistration(db::Connection& c, const QString& tin = QStringLiteral("000-123-456-000"),
                             const QString& rdo = QStringLiteral("039")) {
  c.Execute(QStringLiteral("DELETE FROM tbBIRRegistration"));
  c.Execute(QStringLiteral("INSERT INTO tbBIRRegistration (RegID, TIN, RegisteredName, TradeName, LastName, FirstName,"
                           " MiddleName, Address1, Address2, RDOCode) VALUES (1, ?, 'St. Raphael General Hospital, Inc.',"
                           " 'St. Raphael''s', '', '', '', '100 España Blvd.', 'Sampaloc, Manila', ?)"),
            db::Params{tin, rdo});
}

}  // namespace orv::test
