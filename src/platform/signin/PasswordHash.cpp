/*
 * Hashes passwords with libsodium and keeps the hashes in PASSWORD.tbPasswordMain. Hashing and
 * verifying both start the library first. The cost is shared by the whole process and affects new
 * hashes only, since verifyPassword takes the cost from the hash it is given.
 */
#include "platform/signin/PasswordHash.h"

#include <sodium.h>

#include "platform/runtime/AppError.h"

namespace orv::signin {
namespace {

unsigned long long g_ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t g_mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void initSodium() {
  // Runs once per process. sodium_init gives 1 when the library was already started, which is as
  // good as 0; after a failure each later call throws again.
  static const bool ok = sodium_init() >= 0;
  if (!ok)
    throw AppError(errInvalidArgument, QStringLiteral("Orvanta.signin.PasswordHash"),
                   QStringLiteral("The password library could not start."));
}

}  // namespace

void setHashCost(unsigned long long opsLimit, size_t memLimit) {
  g_ops = opsLimit;
  g_mem = memLimit;
}

void useInteractiveHashCost() { setHashCost(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE); }

QString hashPassword(const QString& password) {
  initSodium();
  const QByteArray pw = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, pw.constData(), pw.size(), g_ops, g_mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw AppError(errInvalidArgument, QStringLiteral("Orvanta.signin.PasswordHash"),
                   QStringLiteral("Out of memory while hashing a password."));
  return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password) {
  initSodium();
  // STRBYTES counts the closing NUL, so a hash of that many characters is already too long. An
  // empty hash matches no password.
  if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const QByteArray h = hash.toLatin1(), pw = password.toUtf8();
  return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

bool setUserPassword(db::Connection& c, const QString& userID, const QString& password) {
  return c.Execute(QStringLiteral("UPDATE PASSWORD.tbPasswordMain SET PasswordHash = ? WHERE UserID = ?"),
                   db::Params{hashPassword(password), userID}) > 0;
}

bool userNeedsPassword(db::Connection& c, const QString& userID) {
  // A NULL hash is read as an empty text, which leaves the invalid value to mean that no row was
  // found.
  const QVariant hash = c.Scalar(QStringLiteral("SELECT COALESCE(PasswordHash, '') FROM PASSWORD.tbPasswordMain "
                                                "WHERE UserID = ?"),
                                 db::Params{userID});
  return hash.isValid() && hash.toString().isEmpty();
}

}  // namespace orv::signin
