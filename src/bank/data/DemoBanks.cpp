// The demo hospital's bank accounts, which its checks are drawn on, with
// their check numbering.
#include "bank/data/BankData.h"

namespace orv::database::demo {

void fillBanks(db::Connection& c) {
  const struct {
    int id;
    const char* description;
    const char* acct;
    const char* status;
    int nextCheck;
  } banks[] = {
      {1, "BDO - CURRENT ACCOUNT 0012-3456-78", "1021", "A", 104521},
      {2, "METROBANK - CURRENT ACCOUNT 123-7-12345-6", "1022", "A", 2200315},
      {3, "LAND BANK - CURRENT ACCOUNT 0011-2233-44 (CLOSED)", "1023", "I", 5001},
  };
  db::Statement bank(c, QStringLiteral(
                            "INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo) "
                            "VALUES (?, ?, ?, ?, '', ?)"));
  for (const auto& b : banks)
    bank.Execute(db::Params{b.id, latin(b.description), latin(b.acct), latin(b.status), b.nextCheck});
}

}  // namespace orv::database::demo
