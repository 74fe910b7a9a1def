#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::signin {
class clsCurrentUser;
}

namespace orv::app {

class clsUserAccess;

// ---------------------------------------------------------------- start-up

// The program's start: signs the user in, takes over the connection, loads
// the rights, the settings row and the parameters, and shows the main
// window without waiting. Returns at once, showing nothing, when the
// sign-in is cancelled. An error is raised with the chain of locations
// (main() shows it and ends the program).
void Main();

// The server part of a connection description: the text after "Server="
// (found without regard to case) up to the next ";", or to the end when no
// ";" follows.
QString GetServerName(const QString& connectionString);

// The sign-in component of the run (set by Main).
extern std::unique_ptr<signin::clsCurrentUser> CurrentUser;
// Makes the component Main uses; tests point it at their own settings.
void setSignInFactory(std::function<std::unique_ptr<signin::clsCurrentUser>()> make);

extern QString ServerName;
extern std::unique_ptr<clsUserAccess> UserAccess;
extern QString UserCode;
extern int CVNumberingMode;
extern QString CheckNoFormat, CVNoFormat;

// The program's connection (the sign-in component's, taken over by Main).
inline db::Connection& DBConnection() { return db::DBConnection(); }

// ---------------------------------------------------------------- settings row

// The settings row of SYS into the settings globals: Null as "", numbers as
// text, values as stored. No row leaves every global as it was.
void ResetGlobalVariables();

extern QString Company, Address1, APAcct, VATCode, Vatable, sw_CheckNo, sw_ChkPrint, sw_APVPrint, sw_APVNo, Client,
    YearType, ProfitLoss, CashInBank, CSHAcct, sw_Compare, sw_wDirect, SW_CV, ApprovedBy, CDBClerk, CDBClerkName,
    Postedby, VerifiedBy, WTax, EWTax, CRBAcct, ARAcct, APPERIOD, glperiod, CDBPERIOD, PreparedBy, apnontrade,
    rptpdstart, rptpdEnd, RetainedEarning, AEAcct, payAcct, FixedAsset;

// ---------------------------------------------------------------- text, numbers, dates

// Trims spaces (only spaces) at both ends and doubles each apostrophe: for
// the places that build text. Values reach the database as bound parameters.
QString SQLString(const QString& text);
// Trims spaces (only spaces) at both ends.
QString ATrim(const QString& text);
// A number typed by a user ("1,234.50", " -12.5 "), or 0 for anything else.
Currency Value(const QString& text);
// The database server's clock.
QDateTime ServerDate();
// A new unique identifier, as text.
QString GUID();
// The first and last day of a date text's month, as "MM/dd/yyyy".
QString BOM(const QString& dateText);
QString EOM(const QString& dateText);
// True for an empty text or a date from 1 January 1998 on; otherwise says
// "Invalid date!" and answers false.
bool ValidDate(const QString& dateText);
// The length without line breaks and without spaces at both ends.
qint16 CountChars(const QString& text);
// A taxpayer number as 999-999-999-99999.
QString FormatTin(const QString& tin);
// Adds 0.0010 and rounds to two decimals, halves to the even hundredth.
Currency Round2(Currency amount);
// "0.00########".
QString FormatCurrency(Currency amount);
// Two decimals (halves to even), shown "#,##0.00".
QString FormatAmount(Currency amount);
// Takes the VAT out of a VAT-inclusive amount and the withholding tax on
// the rest (rates as fractions: 0.12). Nothing is written on failure.
void ComputeInvoiceAmount(Currency gross, double vatRate, double taxRate, Currency& net, Currency& vat,
                          Currency& tax);

// ---------------------------------------------------------------- numbering

// The batch number the journal batch entry saved or opened last.
extern QString BatchNumber;

}  // namespace orv::app

#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/modStatements.h"
