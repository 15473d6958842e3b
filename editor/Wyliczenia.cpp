#include "editor/Wyliczenia.h"

#include "common/Util.h"
#include "data/ArytmetykaPozycji.h"
#include "data/TabelaStawek.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Currency.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <QList>
#include <QMultiHash>

using k7::Currency;

QString FormatKwoty(int miejsca)
{
    switch (miejsca) {
    case 0:
        return QStringLiteral("#0");
    case 1:
        return QStringLiteral("#0.0");
    case 2:
        return QStringLiteral("#0.00");
    case 3:
        return QStringLiteral("#0.000");
    case 4:
        return QStringLiteral("#0.0000");
    default:
        return QString();
    }
}

namespace {

// Keeps the views of a data set quiet while its rows are rewritten.
class BezWidokow
{
public:
    explicit BezWidokow(k7::db::DataSet& ds) : m_ds(ds) { m_ds.disableControls(); }
    ~BezWidokow() { m_ds.enableControls(); }

private:
    k7::db::DataSet& m_ds;
};

// The rewrite of the scratch rows as one transaction: one commit instead of one per row, and a failure
// leaves the rows as they were (the data sets are read again, so they show what the file holds). It is
// the read-committed one, whose statements stay prepared from one confirmation to the next; a data set
// does not read in it, so what must be read is read before it starts (przed, once per try).
template <typename P, typename F>
void WJednejTransakcji(k7::db::Connection* c, std::initializer_list<k7::db::DataSet*> zbiory, P&& przed,
                       F&& praca)
{
    if (!c || c->inTransaction()) {
        przed();
        praca();
        return;
    }
    for (int proba = 0;; ++proba) {
        przed();
        k7::db::TransactionGuard transakcja(*c, k7::db::TransactionGuard::Nesting::Refuse,
                                            k7::db::Connection::Isolation::ReadCommitted);
        try {
            praca();
            transakcja.commit();
            return;
        } catch (...) {
            transakcja.rollback();
            for (k7::db::DataSet* ds : zbiory) {
                try {
                    if (ds->state() != k7::db::DataSetState::Browse)
                        ds->cancel();
                    ds->refresh();
                } catch (...) {
                }
            }
            // POZYCJE and STAWKIVAT have no key: a line appended in this session is written back by its old
            // values, which can miss. Read afresh, every row carries its database key; one more try then.
            if (proba > 0)
                throw;
        }
    }
}

// A line as its values read: the same text for the same line before and after the rows are read again
// (an empty text and no text are one; columns the discount memory changes are left out).
QString Podpis(const k7::db::DataSet& ds, int wiersz)
{
    static const char* const pola[] = {"LP",         "NAZWA", "ILOSC",       "VAT",
                                       "NETTO_JEDN", "NETTO", "BRUTTO_JEDN", "BRUTTO"};
    QString p;
    for (const char* nazwa : pola) {
        const k7::db::Field* f = ds.fieldByName(QLatin1String(nazwa));
        const QVariant v = ds.valueAt(wiersz, f->index());
        if (f->isNumeric())
            p += v.isNull() ? QString() : QString::number(Zaokraglij(v.toDouble(), 4), 'f', 4);
        else
            p += v.toString();
        p += QChar(0x1F);
    }
    return p;
}

// The lines in the order shown, to be numbered 1..n. POZYCJE has no key: lines appended in this session
// are written back by their old values, a scan of the table each. So when such lines are there, the rows
// are read again first (each then carries its database key) and matched to the order shown. Taken before
// the scratch transaction, which reads nothing.
struct KolejnoscPozycji
{
    QList<k7::db::Bookmark> zakladki;
    bool odczytane = false; // the rows were read again in the order of their numbers
};

KolejnoscPozycji Kolejnosc(k7::db::Table& pozycje)
{
    const QString lp = QStringLiteral("LP");
    bool bezKlucza = false;
    for (int r = 0; r < pozycje.rowCount() && !bezKlucza; ++r)
        bezKlucza = pozycje.bookmarkAt(r).key.isEmpty();
    const bool odswiez = bezKlucza || pozycje.indexFieldNames() != lp;
    KolejnoscPozycji k;
    k.odczytane = odswiez;
    QList<k7::db::Bookmark>& zakladki = k.zakladki;
    if (odswiez) {
        QStringList kolejnosc;
        for (int r = 0; r < pozycje.rowCount(); ++r)
            kolejnosc << Podpis(pozycje, r);
        if (pozycje.indexFieldNames() != lp)
            pozycje.setIndexFieldNames(lp);
        else
            pozycje.refresh();
        QMultiHash<QString, int> wiersze;
        for (int r = pozycje.rowCount() - 1; r >= 0; --r)
            wiersze.insert(Podpis(pozycje, r), r);
        QList<bool> uzyty(pozycje.rowCount(), false);
        for (const QString& k : kolejnosc) {
            auto it = wiersze.find(k);
            if (it == wiersze.end())
                continue;
            uzyty[it.value()] = true;
            zakladki << pozycje.bookmarkAt(it.value());
            wiersze.erase(it);
        }
        for (int r = 0; r < pozycje.rowCount(); ++r)
            if (!uzyty[r])
                zakladki << pozycje.bookmarkAt(r);
    } else {
        for (int r = 0; r < pozycje.rowCount(); ++r)
            zakladki << pozycje.bookmarkAt(r);
    }
    return k;
}

// Numbers the lines 1..n in the order taken; every line is posted through the line arithmetic. Afterwards
// the lines show by their new numbers.
void UporzadkujPozycje(k7::db::Table& pozycje, const KolejnoscPozycji& k)
{
    const QList<k7::db::Bookmark>& zakladki = k.zakladki;
    const QString lp = QStringLiteral("LP");
    // One pass is enough: the rows are reached by bookmark, not by their number, and the table holds no
    // rule against two lines sharing a number for a moment. Every line is still posted through the line
    // arithmetic; a line already in its place is written to nothing (its values do not change).
    k7::db::Field* f = pozycje.fieldByName(lp);
    k7::db::DeferredPosts zapisy(pozycje);
    for (int i = 0; i < zakladki.size(); ++i) {
        pozycje.gotoBookmark(zakladki[i]);
        pozycje.edit();
        f->setAsInteger(i + 1);
        pozycje.post();
    }
    zapisy.write();
    // Rows read again were put in the order of their old numbers; the new ones order them as shown.
    if (k.odczytane && !pozycje.reorderRead())
        throw k7::Exception(
            QStringLiteral("Nie udało się ułożyć pozycji dokumentu w kolejności ich numerów."));
}

struct Stawka
{
    QString vat;
    Currency netto, brutto, kwotaVat;
    QString symbol;
};

void ZbierzStawki(k7::db::Table& pozycje, k7::db::Table& stawkiVAT, const ParametryWyliczenia& p,
                  const KolejnoscPozycji& k, QList<Stawka>& stawki);
// What the rebuild reads, before its transaction: the order of the lines and the rate rows.
void PrzedStawkami(k7::db::Table& pozycje, k7::db::Table& stawkiVAT, KolejnoscPozycji* k)
{
    if (k)
        *k = Kolejnosc(pozycje);
    if (!stawkiVAT.isActive())
        stawkiVAT.open();
}
SumyDokumentu Sumuj(const QList<Stawka>& stawki, const ParametryWyliczenia& p);
void KolumnyPLN(k7::db::Table& stawkiVAT, double kurs, int przelicznik);

} // namespace

SumyDokumentu WyliczStawki(k7::db::Table& pozycje, k7::db::Table& stawkiVAT, const ParametryWyliczenia& p)
{
    QList<Stawka> stawki;
    KolejnoscPozycji k;
    WJednejTransakcji(
        pozycje.connection(), {&pozycje, &stawkiVAT},
        [&] { PrzedStawkami(pozycje, stawkiVAT, p.ponumerowane ? nullptr : &k); },
        [&] { ZbierzStawki(pozycje, stawkiVAT, p, k, stawki); });
    return Sumuj(stawki, p);
}

namespace {

void ZbierzStawki(k7::db::Table& pozycje, k7::db::Table& stawkiVAT, const ParametryWyliczenia& p,
                  const KolejnoscPozycji& k, QList<Stawka>& stawki)
{
    stawkiVAT.emptyTable();
    std::vector<PozycjaDokumentu> linie;
    TabelaStawek tabela;
    {
        BezWidokow cisza(pozycje);
        if (!p.ponumerowane)
            UporzadkujPozycje(pozycje, k);

        k7::db::Field* vat = pozycje.fieldByName(QStringLiteral("VAT"));
        k7::db::Field* netto = pozycje.fieldByName(QStringLiteral("NETTO"));
        k7::db::Field* brutto = pozycje.fieldByName(QStringLiteral("BRUTTO"));
        for (pozycje.first(); !pozycje.eof(); pozycje.next()) {
            PozycjaDokumentu l;
            l.vat = vat->asString();
            l.netto = netto->asFloat();
            l.brutto = brutto->asFloat();
            linie.push_back(std::move(l));
        }
    }

    // The document's rate table, as every other reader works it out.
    tabela = LiczTabeleStawek(linie, !p.liczOdNetto, p.kurs, p.przelicznik);
    for (const SumaStawki& w : tabela.wiersze)
        stawki.append({w.stawka, Currency::fromDouble(w.netto), Currency::fromDouble(w.brutto),
                       Currency::fromDouble(w.vat),
                       VatBezStawki(w.stawka) ? QString() : QStringLiteral("%")});

    {
        BezWidokow cisza(stawkiVAT);
        for (qsizetype i = 0; i < stawki.size(); ++i) {
            const Stawka& s = stawki[i];
            stawkiVAT.append();
            stawkiVAT.fieldByName(QStringLiteral("VAT"))->setAsString(s.vat);
            stawkiVAT.fieldByName(QStringLiteral("NETTO"))->setAsFloat(s.netto.toDouble());
            stawkiVAT.fieldByName(QStringLiteral("KWOTAVAT"))->setAsFloat(s.kwotaVat.toDouble());
            stawkiVAT.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(s.brutto.toDouble());
            stawkiVAT.fieldByName(QStringLiteral("SYMBOL"))->setAsString(s.symbol);
            if (p.kurs) {
                stawkiVAT.fieldByName(QStringLiteral("VATPL"))->setAsFloat(tabela.wiersze[size_t(i)].vatZl);
                stawkiVAT.fieldByName(QStringLiteral("BRUTTOPL"))
                    ->setAsFloat(tabela.wiersze[size_t(i)].bruttoZl);
            }
            stawkiVAT.post();
        }
    }
}

SumyDokumentu Sumuj(const QList<Stawka>& stawki, const ParametryWyliczenia& p)
{
    const unsigned int precyzja = unsigned(std::max(0, p.precyzja));
    SumyDokumentu w;
    for (const Stawka& s : stawki) {
        w.netto += Zaokraglij(s.netto.toDouble(), precyzja);
        w.brutto += Zaokraglij(s.brutto.toDouble(), precyzja);
        w.vat += Zaokraglij(s.kwotaVat.toDouble(), precyzja);
    }
    if (p.rodzaj == QLatin1String("VAT RR fundusz")) {
        const double fundusz = Zaokraglij(w.netto * 0.1 * 0.01, 0);
        w.kwotaFunduszu = fundusz;
        w.brutto -= fundusz;
        w.netto -= fundusz;
    }
    if ((p.formaPl == QStringLiteral("zapłacono gotówką") ||
         p.formaPl == QStringLiteral("zapłacono przelewem")) &&
        p.rodzajWidoczny != QLatin1String("faktura zaliczkowa"))
        w.doZaplaty = w.brutto;
    w.netto = Zaokraglij(w.netto, 2);
    w.vat = Zaokraglij(w.vat, 2);
    w.brutto = Zaokraglij(w.brutto, 2);
    return w;
}

} // namespace

void UzupelnijKolumnyPLN(k7::db::Table& stawkiVAT, double kurs, int przelicznik)
{
    WJednejTransakcji(
        stawkiVAT.connection(), {&stawkiVAT}, [] {}, [&] { KolumnyPLN(stawkiVAT, kurs, przelicznik); });
}

namespace {
void KolumnyPLN(k7::db::Table& stawkiVAT, double kurs, int przelicznik)
{
    BezWidokow cisza(stawkiVAT);
    for (stawkiVAT.first(); !stawkiVAT.eof(); stawkiVAT.next()) {
        stawkiVAT.edit();
        // Each rate's tax and net in złoty rounded once, as the document's rate table states them.
        const double vatZl =
            WZlotych(stawkiVAT.fieldByName(QStringLiteral("KWOTAVAT"))->asFloat(), kurs, przelicznik);
        const double nettoZl =
            WZlotych(stawkiVAT.fieldByName(QStringLiteral("NETTO"))->asFloat(), kurs, przelicznik);
        stawkiVAT.fieldByName(QStringLiteral("VATPL"))->setAsFloat(vatZl);
        stawkiVAT.fieldByName(QStringLiteral("BRUTTOPL"))->setAsFloat(Zaokraglij(nettoZl + vatZl, 2));
        stawkiVAT.post();
    }
}
} // namespace

namespace {
bool Rabaty(k7::db::Table& pozycje, const KolejnoscPozycji& k, bool liczOdNetto, int precyzja);
}

namespace {
// The numbering and the discount each post every line: a line is written once, with both.
bool RabatyRazem(k7::db::Table& pozycje, const KolejnoscPozycji& k, bool liczOdNetto, int precyzja)
{
    k7::db::DeferredPosts zapisy(pozycje);
    const bool wynik = Rabaty(pozycje, k, liczOdNetto, precyzja);
    zapisy.write();
    return wynik;
}
} // namespace

bool PrzeliczRabatPozycji(k7::db::Table& pozycje, bool liczOdNetto, int precyzja)
{
    bool wynik = false;
    KolejnoscPozycji k;
    WJednejTransakcji(
        pozycje.connection(), {&pozycje}, [&] { k = Kolejnosc(pozycje); },
        [&] { wynik = RabatyRazem(pozycje, k, liczOdNetto, precyzja); });
    return wynik;
}

std::optional<SumyDokumentu> PotwierdzPozycje(k7::db::Table& pozycje, k7::db::Table& stawkiVAT,
                                              ParametryWyliczenia p, bool& poRabatach)
{
    bool rabaty = false;
    QList<Stawka> stawki;
    KolejnoscPozycji k;
    // The grids are told once, at the end, instead of after each pass.
    BezWidokow ciszaPozycji(pozycje), ciszaStawek(stawkiVAT);
    WJednejTransakcji(
        pozycje.connection(), {&pozycje, &stawkiVAT}, [&] { PrzedStawkami(pozycje, stawkiVAT, &k); },
        [&] {
            poRabatach = false;
            stawki.clear();
            rabaty = RabatyRazem(pozycje, k, p.liczOdNetto, p.precyzja);
            poRabatach = true;
            if (!rabaty)
                return;
            // The discount pass has numbered the lines and posted each through the line arithmetic.
            p.ponumerowane = true;
            ZbierzStawki(pozycje, stawkiVAT, p, k, stawki);
        });
    if (!rabaty)
        return std::nullopt;
    return Sumuj(stawki, p);
}

namespace {
bool Rabaty(k7::db::Table& pozycje, const KolejnoscPozycji& k, bool liczOdNetto, int precyzja)
{
    const unsigned int n = unsigned(std::max(0, precyzja));
    auto zaokr = [n](long double x) { return Zaokraglij(double(x), n); };
    // The percent factor as the single-precision constant it always was.
    const long double f = static_cast<double>(0.01f);

    k7::db::Field* rabatPr = pozycje.fieldByName(QStringLiteral("RABATPR"));
    k7::db::Field* rabatOld = pozycje.fieldByName(QStringLiteral("RABATOLD"));
    k7::db::Field* cena =
        pozycje.fieldByName(liczOdNetto ? QStringLiteral("NETTO_JEDN") : QStringLiteral("BRUTTO_JEDN"));
    k7::db::Field* netto = pozycje.fieldByName(QStringLiteral("NETTO"));
    k7::db::Field* ilosc = pozycje.fieldByName(QStringLiteral("ILOSC"));

    const k7::db::Bookmark miejsce = pozycje.bookmark();
    auto wroc = [&] {
        if (!miejsce.isNull() && pozycje.bookmarkValid(miejsce))
            pozycje.gotoBookmark(miejsce);
        else if (pozycje.state() != k7::db::DataSetState::Browse)
            pozycje.post();
    };
    BezWidokow cisza(pozycje);
    UporzadkujPozycje(pozycje, k);
    for (pozycje.first(); !pozycje.eof(); pozycje.next()) {
        const int procent = rabatPr->asInteger();
        const int stary = rabatOld->isNull() ? 0 : rabatOld->asInteger();
        if (procent >= 100 || procent < 0) {
            pozycje.edit();
            rabatPr->setAsInteger(stary);
            pozycje.post();
            wroc();
            return false;
        }
        pozycje.edit();
        const double c = zaokr(cena->asFloat());
        const double baza = double(c / (1.0L - stary * f));
        const double nowa = zaokr(baza - double(baza * procent * f));
        cena->setAsFloat(nowa);
        if (liczOdNetto)
            netto->setAsFloat(zaokr(nowa * (long double)ilosc->asFloat()));
        rabatOld->setAsInteger(procent);
        pozycje.post();
    }
    wroc();
    return true;
}
} // namespace
