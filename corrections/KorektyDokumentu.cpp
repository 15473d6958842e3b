#include "corrections/KorektyDokumentu.h"

#include "common/Util.h"
#include "data/Korekty.h"

StanPrzedKorekta UwzglednijWczesniejszeKorekty(k7::db::Connection& db, const QString& korygowana,
                                               const QString& biezaca, StanPrzedKorekta stan)
{
    stan.poprzednia.clear();
    // A further correction corrects the state the earlier ones left, so that no difference counts twice.
    for (const KorektaDokumentu& k : KorektyPrzed(KorektyDokumentu(db, korygowana), biezaca)) {
        stan.netto = Zaokraglij(stan.netto + k.netto, 4);
        stan.vat = Zaokraglij(stan.vat + k.vat, 4);
        stan.brutto = Zaokraglij(stan.brutto + k.brutto, 4);
        stan.poprzednia = k.numer;
    }
    return stan;
}
