/*
 * Declares the parameter store as three macro lists from which most of the class is generated:
 * each entry expands into a private field and a getter here, and into a default and a code
 * comparison in clsParameters.cpp. A new parameter is therefore one new X line in the list of its
 * kind. Values come in through LoadParameters, which sets the defaults and hands each row to
 * apply. Before the first load the getters return only false, empty text or 0, not the listed
 * defaults. UpdateParameters leaves the fields alone, so a saved value is seen only after another
 * load.
 */
#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace orv::app {

// The system parameters of the PARAMETERS table, one read-only property
// each. Kinds: a switch is on exactly when the value is "Y"; a text is the
// value as stored; a text marked NonEmpty ignores an empty value; a number
// is the value read as a number, rounded, with 0 (or no number) read as 1.
// Properties marked Kept are not reset by LoadParameters: without a row they
// keep the value of the previous load.
//
//   X(property, code, default, Reset | Kept | NonEmpty)
#define ORV_SWITCH_PARAMETERS(X)                                                               \
  X(AlwaysShowPrintDialog, "ALWAYSSHOWPRINTDIALOG", false, Reset)                              \
  X(Enable_GL_BS2, "ENABLE_GL_BS2", true, Reset)                                               \
  X(Enable_GL_ISRep2, "ENABLE_GL_ISREP2", true, Reset)                                         \
  X(Enable_GL_ISRep3, "ENABLE_GL_ISREP3", true, Reset)                                         \
  X(Enable_GL_ISRep4, "ENABLE_GL_ISREP4", true, Reset)                                         \
  X(EnableAPDetailedSundry, "ENABLEAPDETAILEDSUNDRY", false, Reset)                            \
  X(EnableCDBDetailedSundry, "ENABLECDBDETAILEDSUNDRY", false, Reset)                          \
  X(EnableReportInventoryCSR, "ENABLEREPORTINVENTORYCSR", false, Reset)                        \
  X(EnableReportPharamcyInventory, "ENABLEREPORTPHARAMCYINVENTORY", false, Reset)              \
  X(EnableReportARPatients, "ENABLEREPORTARPATIENTS", false, Kept)                             \
  X(EnableCancelledChecksReport, "ENABLECANCELLEDCHECKSREPORT", false, Reset)                  \
  X(EnableTransactionPosting, "ENABLETRANSACTIONPOSTING", false, Reset)                        \
  X(EnableDebitMemo, "ENABLEDEBITMEMO", false, Reset)                                          \
  X(EnableCheckEndorsement, "ENABLECHECKENDORSEMENT", false, Reset)                            \
  X(EnableBIR2307, "ENABLEBIR2307", false, Reset)                                              \
  X(EnableDailyCheckClearing, "ENABLEDAILYCHECKCLEARING", false, Reset)                        \
  X(IsDirectCheckRelease, "ISDIRECTCHECKRELEASE", false, Reset)                                \
  X(AlwaysEnableTaxEntryInDisbursement, "ALWAYSENABLETAXENTRYINDISBURSEMENT", false, Reset)    \
  X(EnableManualEntryCvNumber, "ENABLEMANUALENTRYCVNUMBER", false, Reset)                      \
  X(CVParticularsFromAP, "CVPARTICULARSFROMAP", false, Reset)                                  \
  X(EnableAPOthersEntry, "ENABLEAPOTHERSENTRY", false, Reset)                                  \
  X(EnableAPVEntryReferenceForm, "ENABLEAPVENTRYREFERENCEFORM", false, Reset)                  \
  X(EnableDuplicateInvoiceInAPVEntry, "ENABLEDUPLICATEINVOICEINAPVENTRY", false, Reset)        \
  X(EnableDueDateEntryInAP, "ENABLEDUEDATEENTRYINAP", true, Reset)                             \
  X(EnableTermsEntryInAP, "ENABLETERMSENTRYINAP", true, Reset)                                 \
  X(EnablePayableTypeEntryInAP, "ENABLEPAYABLETYPEENTRYINAP", true, Reset)                     \
  X(EnablePayeeEditing, "ENABLEPAYEEEDITING", false, Reset)                                    \
  X(EnableManualEntryApvNumber, "ENABLEMANUALENTRYAPVNUMBER", false, Reset)                    \
  X(EnableWTaxEntryinAP, "ENABLEWTAXENTRYINAP", false, Reset)                                  \
  X(EnableMultipleRrInVoucher, "ENABLEMULTIPLERRINVOUCHER", false, Reset)                      \
  X(EnableEntryDiscountEntryInAP, "ENABLEENTRYDISCOUNTENTRYINAP", false, Reset)                \
  X(EnableDiscountAccountsInAP, "ENABLEDISCOUNTACCOUNTSINAP", true, Reset)                     \
  X(EnableVatInFixedAssetsApJournalEntry, "ENABLEVATINFIXEDASSETSAPJOURNALENTRY", false, Kept) \
  X(IsInventoryBasedOnLocation, "ISINVENTORYBASEDONLOCATION", false, Reset)                    \
  X(EnableMultipleTaxCodes, "ENABLEMULTIPLETAXCODES", false, Kept)                             \
  X(EnableRevenueUpload, "ENABLEREVENUEUPLOAD", true, Reset)                                   \
  X(EnableRevenueGroupUpload, "ENABLEREVENUEGROUPUPLOAD", false, Reset)                        \
  X(EnableCollectionUpload, "ENABLECOLLECTIONUPLOAD", true, Reset)                             \
  X(EnableCollectionGroupUpload, "ENABLECOLLECTIONGROUPUPLOAD", false, Reset)                  \
  X(EnablePharmacyCollectionUpload, "ENABLEPHARMACYCOLLECTIONUPLOAD", false, Reset)            \
  X(EnablePFVoucher, "ENABLEPFVOUCHER", false, Reset)                                          \
  X(EnablePFBankRemittanceExport, "ENABLEPFBANKREMITTANCEEXPORT", false, Reset)                \
  X(EnablePFUploadDateRange, "ENABLEPFUPLOADDATERANGE", false, Reset)                          \
  X(EnablePFBankCharge, "ENABLEPFBANKCHARGE", false, Reset)                                    \
  X(EnablePFHandling, "ENABLEPFHANDLING", false, Reset)                                        \
  X(EnablePFHouseCase, "ENABLEPFHOUSECASE", false, Reset)                                      \
  X(UsePrintVoucher, "USEPRINTVOUCHER", false, Reset)                                          \
  X(UsePrintCVNo, "USEPRINTCVNO", false, Reset)                                                \
  X(UsePrintJVBatch, "USEPRINTJVBATCH", false, Reset)

// The mode decides what an empty stored value does. ReportAPVoucher is NonEmpty, so an empty row
// leaves "ReportAPVoucher.rpt" in place; ReportVAT is Reset, so an empty row replaces "VAT.rpt"
// with empty text. The code need not repeat the property's name: ReviewedBy is stored under
// "REVIEWNAME". Its case does not matter, as apply compares without regard to it. A code must
// stand in one entry only, because apply returns at the first match and a second property with the
// same code would never receive a value.
#define ORV_TEXT_PARAMETERS(X)                                                                 \
  X(ReportAPVoucher, "REPORTAPVOUCHER", "ReportAPVoucher.rpt", NonEmpty)                       \
  X(ReportAccountsPayableAging, "REPORTACCOUNTSPAYABLEAGING", "ReportAccountsPayableAging.rpt", Reset) \
  X(ReportVAT, "REPORTVAT", "VAT.rpt", Reset)                                                  \
  X(OutputVATCode, "OUTPUTVATCODE", "", Reset)                                                 \
  X(ChkVoucherVersion, "CHKVOUCHERVERSION", "", Reset)                                         \
  X(ChkRegisterDateVersion, "CHKREGISTERDATEVERSION", "1", Reset)                              \
  X(ARDetailedReportVersion, "ARDETAILEDREPORTVERSION", "2", Reset)                            \
  X(CRBDetailedReportVersion, "CRBDETAILEDREPORTVERSION", "2", Reset)                          \
  X(APSuppliersParticulars, "APSUPPLIERSPARTICULARS", "", Reset)                               \
  X(EmergencyPurchaseType, "EMERGENCYPURCHASETYPE", "2", Reset)                                \
  X(FreeGoodsPurchaseType, "FREEGOODSPURCHASETYPE", "3", Reset)                                \
  X(DonationPurchaseType, "DONATIONPURCHASETYPE", "4", Reset)                                  \
  X(FixedAssetCodeLink, "FIXEDASSETCODELINK", "CAT", Reset)                                    \
  X(DepreciationCode, "DEPRECIATIONCODE", "", Reset)                                           \
  X(PFBankChargeCode, "PFBANKCHARGECODE", "", Kept)                                            \
  X(PFHandlingCode, "PFHANDLINGCODE", "", Reset)                                               \
  X(PFHouseCaseCode, "PFHOUSECASECODE", "", Reset)                                             \
  X(DrPayableCode, "DRPAYABLECODE", "", Reset)                                                 \
  X(DrWTaxCode, "DRWTAXCODE", "", Reset)                                                       \
  X(ReadersFeeAPCode, "ReadersFeeAPCode", "", Reset)                                           \
  X(ReadersFeeCode, "READERSFEECODE", "", Kept)                                                \
  X(CostOfServiceCode, "CostOfServiceCode", "", Kept)                                          \
  X(PurchaseDiscountCode, "PURCHASEDISCOUNTCODE", "", Reset)                                   \
  X(FreeGoodsCode, "FREEGOODSCODE", "", Reset)                                                 \
  X(DonationCode, "DONATIONCODE", "", Reset)                                                   \
  X(AdvancesToSupplierCode, "ADVANCESTOSUPPLIERCODE", "", Reset)                               \
  X(StaleChecksAPCode, "STALECHECKSAPCODE", "", Reset)                                         \
  X(DischargeCode, "DISCHARGECODE", "", Reset)                                                 \
  X(CapitalGoodsInputTaxCode, "CAPITALGOODSINPUTTAXCODE", "", Kept)                            \
  X(BIRVendorID, "BIRVENDORID", "", Reset)                                                     \
  X(PrintVoucherFormat, "PRINTVOUCHERFORMAT", "APDMM-###-YY", Reset)                           \
  X(VoucherPrefix, "VOUCHERPREFIX", "", Reset)                                                 \
  X(VoucherFormat, "VOUCHERFORMAT", "000000", NonEmpty)                                        \
  X(PrintCVNoFormat, "PRINTCVNOFORMAT", "DMM-###-YY", Reset)                                   \
  X(CVPrefix, "CVPREFIX", "", Reset)                                                           \
  X(CVFormat, "CVFORMAT", "000000", NonEmpty)                                                  \
  X(CheckFormat, "CHECKFORMAT", "000000", NonEmpty)                                            \
  X(PrintJVBatchFormat, "PRINTJVBATCHFORMAT", "JVDMM-###-YY", Reset)                           \
  X(JVPrefix, "JVPREFIX", "", Reset)                                                           \
  X(JVFormat, "JVFORMAT", "0", NonEmpty)                                                       \
  X(ReviewedBy, "REVIEWNAME", "", Reset)                                                       \
  X(ReviewedByPosition, "REVIEWEDBYPOSITION", "", Kept)                                        \
  X(NotedBy, "NOTEDBY", "", Kept)                                                              \
  X(NotedByPosition, "NOTEDBYPOSITION", "", Kept)                                              \
  X(VerifiedByPosition, "VERIFIEDBYPOSITION", "", Kept)                                        \
  X(ApprovedByPosition, "APPROVEDBYPOSITION", "", Kept)                                          \
  X(EquityIssuedCode, "EQUITYISSUEDCODE", "", Reset)                                           \
  X(EquitySubscribedCode, "EQUITYSUBSCRIBEDCODE", "", Reset)                                   \
  X(EquityReceivableCode, "EQUITYRECEIVABLECODE", "", Reset)                                   \
  X(EquityTreasuryCode, "EQUITYTREASURYCODE", "", Reset)

// Stored numbers are held to the range of qint16, -32768 to 32767, but the defaults listed here
// are assigned as they stand. That makes 0 a special value: ReportARDetailedPages begins at 0 and,
// being Kept, stays there until a row sets it, while a row that holds 0 gives 1. A 0 from its
// getter therefore means that no row for it has been loaded, and code that uses it as a page count
// has to allow for that.
#define ORV_NUMBER_PARAMETERS(X)                                  \
  X(ReportAPDetailedPages, "REPORTAPDETAILEDPAGES", 1, Reset)     \
  X(ReportCDDetailedPages, "REPORTCDDETAILEDPAGES", 1, Reset)     \
  X(ReportARDetailedPages, "REPORTARDETAILEDPAGES", 0, Kept)

// Holds the values of the last load; the getters read these fields and do not query the database.
// LoadParameters changes the object in place, so an error part of the way through leaves whatever
// was set up to that point, not the values from before. Its default argument is evaluated at each
// call, so a call without one uses the connection that is current then. The doctors' account codes
// are settled only at the end of a load, when their fallbacks have been tried.
class clsParameters {
 public:
  // Defaults, then the rows for every client, then the client's own rows
  // (so a client's row wins over an all-clients row of the same code),
  // then the signatories of SYS and the fallbacks of the doctors' accounts.
  // Errors pass to the caller. Read on the connection given (a save reads
  // them again on its own, inside its transaction).
  void LoadParameters(db::Connection& c = db::DBConnection());
  // Saves one parameter through sp_Update_Parameters; the next load
  // returns it. Errors pass to the caller.
  void UpdateParameters(const QString& Code, const QString& Value, const QString& Description);

// Turns each entry into a getter of the property's name, with auto taking the field's type: bool,
// QString or qint16. The result is a copy, so a text fetched before a reload keeps its old value.
// The other three parameters go unused here but must be declared, because the lists pass four
// arguments to whatever macro they are given.
#define ORV_GETTER(name, code, def, mode) \
  auto name() const { return name##_; }
  // All three lists declare their getters in this one class, so a property name must be unique
  // across them; the same name in two lists does not compile.
  ORV_SWITCH_PARAMETERS(ORV_GETTER)
  ORV_TEXT_PARAMETERS(ORV_GETTER)
  ORV_NUMBER_PARAMETERS(ORV_GETTER)
#undef ORV_GETTER

  // Always on for the client "FAJ".
  bool EnableHospitalBatchUpload() const;
  // The two signatories come from the first row of SYS by SysID, while their positions are text
  // parameters of PARAMETERS. They have no default: when SYS has no row, a load leaves the names
  // it found earlier.
  QString VerifiedBy() const { return VerifiedBy_; }
  QString ApprovedBy() const { return ApprovedBy_; }

 private:
// The initialiser is not the listed default: Enable_GL_BS2 is false until the first load makes it
// true. LoadParameters never assigns the default of a Kept entry, so that default has to equal the
// initialiser to mean anything; the present Kept entries list false, empty text or 0, which agree.
#define ORV_SWITCH_FIELD(name, code, def, mode) bool name##_ = false;
// Starts empty, so VoucherFormat is "" before the first load and "000000" after it when no row
// sets it.
#define ORV_TEXT_FIELD(name, code, def, mode) QString name##_;
// The type goes with number() in clsParameters.cpp, which clamps to qint16; a wider field needs
// that function changed too.
#define ORV_NUMBER_FIELD(name, code, def, mode) qint16 name##_ = 0;
  // The kinds need a field macro each because their types and initialisers differ. These helper
  // macros are undefined again below so that they do not reach the including files, but the three
  // lists stay defined because clsParameters.cpp expands them again.
  ORV_SWITCH_PARAMETERS(ORV_SWITCH_FIELD)
  ORV_TEXT_PARAMETERS(ORV_TEXT_FIELD)
  ORV_NUMBER_PARAMETERS(ORV_NUMBER_FIELD)
#undef ORV_SWITCH_FIELD
#undef ORV_TEXT_FIELD
#undef ORV_NUMBER_FIELD
  bool EnableHospitalBatchUpload_ = false;
  QString VerifiedBy_, ApprovedBy_;

  // Stores one row's value in the field its code names and ignores a code it does not know. The
  // last call for a code wins, so the order of the calls matters: with "CVFORMAT" at "0000" for
  // every client and "00000" for one, that client ends with "00000". Were its own row empty,
  // "0000" would stay, because CVFormat is NonEmpty.
  void apply(const QString& code, const QString& value);
};

// The program's one instance, created on first use.
clsParameters& Parameters();

}  // namespace orv::app
