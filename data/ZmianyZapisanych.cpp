#include "data/ZmianyZapisanych.h"

#include "common/Util.h"
#include "data/KopiaBazy.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace {

using k7::db::Connection;

// One figure of a source: its name for the user, the aggregate over a document's rows, the columns it reads.
struct Wielkosc
{
    QString opis;
    QString wyrazenie;
    QStringList kolumny;
    bool znacznik = false;
};

// A view (or table) with one or more rows per document: its number and date columns, the rows that count.
struct Zrodlo
{
    QString nazwa;
    QString nr, data;
    QString warunek;
    QStringList kolumnyWarunku;
    QString opis;
    bool stawki = false; // a register view: its rate columns as well
    std::vector<Wielkosc> wielkosci;
};

// A header's own figures in the document's currency, as the document states them.
std::vector<Wielkosc> figuryNaglowka()
{
    return {{QStringLiteral("netto"), QStringLiteral("MAX(NETTO)"), {QStringLiteral("NETTO")}},
            {QStringLiteral("VAT"), QStringLiteral("MAX(WARTOSCVAT)"), {QStringLiteral("WARTOSCVAT")}},
            {QStringLiteral("brutto"), QStringLiteral("MAX(BRUTTO)"), {QStringLiteral("BRUTTO")}}};
}

std::vector<Zrodlo> zrodlaWidokow()
{
    const auto rejestr = [](const char* widok, const char* opis) {
        return Zrodlo{
            QString::fromLatin1(widok),
            QStringLiteral("NR_FAKTURY"),
            QStringLiteral("DATA_WYSTAWIENIA"),
            QString(),
            {},
            QString::fromUtf8(opis),
            true,
            {{QStringLiteral("netto"), QStringLiteral("MAX(KWOTA_NETTO)"), {QStringLiteral("KWOTA_NETTO")}},
             {QStringLiteral("VAT"), QStringLiteral("MAX(KWOTA_VAT)"), {QStringLiteral("KWOTA_VAT")}}}};
    };
    const auto ksiega = [](const char* widok) {
        // The book's sales and their corrections: the net is the income column.
        return Zrodlo{QString::fromLatin1(widok),
                      QStringLiteral("NR_FAKTURY"),
                      QStringLiteral("DATA_WYSTAWIENIA"),
                      QStringLiteral("RODZAJ IN ('1', '3')"),
                      {QStringLiteral("RODZAJ")},
                      QStringLiteral("księga"),
                      false,
                      {{QStringLiteral("przychód"),
                        QStringLiteral("SUM(KWOTA_NETTO)"),
                        {QStringLiteral("KWOTA_NETTO")}}}};
    };
    return {rejestr("V_REJESTR_FAKTUR_VATN", "rejestr sprzedaży"),
            rejestr("V_REJESTR_FKTR_KORYGUJACYCHN", "rejestr sprzedaży"),
            rejestr("V_REJESTR_FAKTUR_ZALN", "rejestr sprzedaży"),
            rejestr("V_REJESTR_FAKTUR_ZAK", "rejestr zakupów"),
            ksiega("V_PKPIR_ALL"),
            ksiega("V_PKPIR_ZAL"),
            Zrodlo{QStringLiteral("V_NALEZNOSCI"),
                   QStringLiteral("NR_DOKUMENTU"),
                   QStringLiteral("DATA_WYST"),
                   QString(),
                   {},
                   QStringLiteral("należność"),
                   false,
                   // In its currency as the document states it, and in złoty as the lists and the
                   // summary state it from the rate table: a renewal of the rates moves the latter alone.
                   // The summary states it with the cash receipts or, by default, without them.
                   {{QStringLiteral("do zapłaty"),
                     QStringLiteral("SUM(POZOSTALO_KP)"),
                     {QStringLiteral("POZOSTALO_KP")}},
                    {QStringLiteral("do zapłaty w zł"),
                     QStringLiteral("SUM(POZOSTALO_KP_ZL)"),
                     {QStringLiteral("POZOSTALO_KP_ZL")}},
                    {QStringLiteral("do zapłaty bez wpłat KP"),
                     QStringLiteral("SUM(POZOSTALO)"),
                     {QStringLiteral("POZOSTALO")}},
                    {QStringLiteral("do zapłaty w zł bez wpłat KP"),
                     QStringLiteral("SUM(POZOSTALO_ZL)"),
                     {QStringLiteral("POZOSTALO_ZL")}}}},
            Zrodlo{QStringLiteral("FAKTURY"),
                   QStringLiteral("NR_FAKTURY"),
                   QStringLiteral("DATA_WYST"),
                   QString(),
                   {},
                   QStringLiteral("faktura"),
                   false,
                   {{QStringLiteral("zapłacona"),
                     QStringLiteral("MIN(IIF(ZAPLACONA = 0, 1, 0))"),
                     {QStringLiteral("ZAPLACONA")},
                     true}}}};
}

std::vector<Zrodlo> zrodla(bool naglowki)
{
    std::vector<Zrodlo> wynik = zrodlaWidokow();
    if (!naglowki)
        return wynik;
    for (const Wielkosc& w : figuryNaglowka())
        wynik.back().wielkosci.push_back(w);
    const auto naglowek = [](const char* tabela, const char* nr, const char* opis) {
        return Zrodlo{QString::fromLatin1(tabela),
                      QString::fromLatin1(nr),
                      QStringLiteral("DATA_WYST"),
                      {},
                      {},
                      QString::fromUtf8(opis),
                      false,
                      figuryNaglowka()};
    };
    wynik.push_back(naglowek("FAKTURY_KORYG", "NR_F_KORYG", "faktura korygująca"));
    wynik.push_back(naglowek("FAKTURY_ZAL", "NR_F_ZAL", "faktura zaliczkowa"));
    wynik.push_back(naglowek("FAKTURY_EXPO", "NR_F_EXPO", "faktura eksportowa"));
    return wynik;
}

// The register's rate groups by their column's ending (KWOTA_NETTO_STAWKA_23 and the like).
QString stawka(const QString& grupa)
{
    if (grupa.startsWith(QLatin1String("STAWKA_")))
        return grupa.mid(7).toLower() + QStringLiteral(" %");
    if (grupa == QLatin1String("ZWOLNIENIE"))
        return QStringLiteral("zw.");
    if (grupa == QLatin1String("NIEDOTYCZY"))
        return QStringLiteral("np.");
    return grupa.toLower();
}

QString klucz(const QString& zrodlo, const QString& wielkosc)
{
    return zrodlo + QLatin1Char('\x1f') + wielkosc;
}

double grosze(double v)
{
    return Zaokraglij(v, 2);
}

QString kwota(double v, bool znacznik)
{
    if (znacznik)
        return v > 0.5 ? QStringLiteral("tak") : QStringLiteral("nie");
    return k7::floatToStrF(grosze(v), k7::FloatFormat::Number, 18, 2);
}

// Beside the database; a server's database (its path not a folder here): the program's folder.
QString folderObok(const QString& plikBazy)
{
    const QString folder = QFileInfo(plikBazy).absolutePath();
    return QFileInfo(folder).isDir() ? folder : KatalogProgramu();
}

// The file's kind and format: the first format named neither the database nor the version, and is never
// read as a "before".
constexpr quint32 ZnakPlikuKwot = 0x4b37'4b02;

} // namespace

namespace {

// One source's statement as it ran: its figures, each one's key (ending with the separator, the number
// follows) and name, and its rows (the number, the date, then a value per figure).
struct OdczytZrodla
{
    const Zrodlo& zrodlo;
    QStringList klucze, nazwy;
    std::vector<QVariantList> wiersze;
};

// Runs each source's statement for its figures that `czytac` (given the figure's key; none: every one)
// lets through, and hands each one that could be read to `odczyt`.
void czytajZrodla(Connection& db, bool naglowki, const std::function<void()>& postep,
                  const std::function<bool(const QString&)>& czytac,
                  const std::function<void(const OdczytZrodla&)>& odczyt)
{
    db.clearMetadataCache();
    for (Zrodlo z : zrodla(naglowki)) {
        QStringList kolumny;
        for (const auto& c : db.columns(z.nazwa))
            kolumny << c.name.toUpper();
        // A view a very old version does not have (or has without these columns): its figures are not
        // compared, since nothing tells what it stated.
        if (!kolumny.contains(z.nr) || !kolumny.contains(z.data))
            continue;
        if (std::any_of(z.kolumnyWarunku.begin(), z.kolumnyWarunku.end(),
                        [&](const QString& k) { return !kolumny.contains(k); }))
            continue;
        if (z.stawki && kolumny.contains(QStringLiteral("VAT")))
            for (const QString& k : kolumny)
                for (const char* rodzaj : {"netto", "VAT"}) {
                    const QString przedrostek =
                        QStringLiteral("KWOTA_%1_").arg(QString::fromLatin1(rodzaj).toUpper());
                    // A document without rate rows (a row of nulls) states no rate: not compared.
                    if (k.startsWith(przedrostek))
                        z.wielkosci.push_back({QString::fromLatin1(rodzaj) + QLatin1Char(' ') +
                                                   stawka(k.mid(przedrostek.size())),
                                               "SUM(IIF(VAT IS NULL, NULL, " + k + "))",
                                               {k}});
                }
        std::erase_if(z.wielkosci, [&](const Wielkosc& w) {
            return std::any_of(w.kolumny.begin(), w.kolumny.end(),
                               [&](const QString& k) { return !kolumny.contains(k); }) ||
                   (czytac && !czytac(klucz(z.nazwa, w.opis)));
        });
        if (z.wielkosci.empty())
            continue;
        QStringList wyrazenia{z.nr, "MIN(" + z.data + ")"};
        for (const Wielkosc& w : z.wielkosci)
            wyrazenia << w.wyrazenie;
        // Names of views and columns come from this file and the catalogue, never from input.
        const QString sql = "SELECT " + wyrazenia.join(QStringLiteral(", ")) + " FROM " + z.nazwa +
                            " WHERE " + z.nr + " IS NOT NULL" +
                            (z.warunek.isEmpty() ? QString() : " AND " + z.warunek) + " GROUP BY " + z.nr;
        OdczytZrodla o{z, {}, {}, {}};
        try {
            o.wiersze = WierszeZapytania(db, sql, {}, int(wyrazenia.size()));
        } catch (const std::exception& e) {
            // A view left invalid by what an older version stored: not compared.
            ZapiszLog(QStringLiteral("OdczytajZapisaneKwoty()"), e, false);
            continue;
        }
        if (postep)
            postep();
        // Each figure's key and name once: every document's copy shares them.
        for (const Wielkosc& w : z.wielkosci) {
            o.klucze << klucz(z.nazwa, w.opis) + QLatin1Char('\x1f');
            o.nazwy << z.opis + QStringLiteral(": ") + w.opis;
        }
        odczyt(o);
    }
}

// The figure a key belongs to: the key without the document's number.
QStringView wielkoscKlucza(const QString& k)
{
    return QStringView(k).left(k.lastIndexOf(QLatin1Char('\x1f')));
}

bool rozne(const ZapisaneKwoty::Kwota& a, double b)
{
    return a.znacznik ? (a.wartosc > 0.5) != (b > 0.5) : std::abs(grosze(a.wartosc) - grosze(b)) >= 0.005;
}

// In date and number order; a figure two sources name alike (an invoice and a correction under one number)
// by its amounts, so that the list reads the same each time.
void uporzadkuj(std::vector<ZmianaKwoty>& zmiany)
{
    std::sort(zmiany.begin(), zmiany.end(), [](const ZmianaKwoty& a, const ZmianaKwoty& b) {
        return std::tie(a.data, a.numer, a.wielkosc, a.przed, a.po) <
               std::tie(b.data, b.numer, b.wielkosc, b.przed, b.po);
    });
}

} // namespace

ZapisaneKwoty OdczytajZapisaneKwoty(Connection& db, bool naglowki, const std::function<void()>& postep)
{
    ZapisaneKwoty wynik;
    czytajZrodla(db, naglowki, postep, {}, [&](const OdczytZrodla& o) {
        const std::vector<Wielkosc>& wielkosci = o.zrodlo.wielkosci;
        for (const QString& k : o.klucze)
            wynik.zrodla.insert(k.chopped(1));
        wynik.kwoty.reserve(wynik.kwoty.size() + qsizetype(o.wiersze.size() * wielkosci.size()));
        int n = 0;
        for (const QVariantList& r : o.wiersze) {
            if (postep && ++n % 5000 == 0)
                postep();
            const QString nr = r[0].toString().trimmed();
            const QDate data = r[1].toDate();
            for (size_t i = 0; i < wielkosci.size(); ++i) {
                const QVariant& v = r[int(i) + 2];
                if (v.isNull())
                    continue;
                wynik.kwoty.insert(o.klucze[qsizetype(i)] + nr,
                                   {nr, data, o.nazwy[qsizetype(i)], v.toDouble(), wielkosci[i].znacznik});
            }
        }
    });
    return wynik;
}

std::vector<ZmianaKwoty> PorownajZapisaneKwoty(const ZapisaneKwoty& przed, const ZapisaneKwoty& po)
{
    std::vector<ZmianaKwoty> zmiany;
    for (auto it = po.kwoty.begin(); it != po.kwoty.end(); ++it) {
        // Not readable before, or the document had no such figure: nothing it stated to compare with.
        // (One read before was of a source that could be read then.)
        const auto b = przed.kwoty.constFind(it.key());
        if (b == przed.kwoty.constEnd())
            continue;
        if (rozne(*b, it->wartosc))
            zmiany.push_back({it->numer, it->data, it->wielkosc, b->wartosc, it->wartosc, it->znacznik});
    }
    // A figure the document stated before and no longer states is 0,00 now.
    for (auto it = przed.kwoty.begin(); it != przed.kwoty.end(); ++it)
        if (!it->znacznik && !po.kwoty.contains(it.key()) &&
            po.zrodla.contains(wielkoscKlucza(it.key()).toString()) && rozne(*it, 0))
            zmiany.push_back({it->numer, it->data, it->wielkosc, it->wartosc, 0, false});
    uporzadkuj(zmiany);
    return zmiany;
}

std::vector<ZmianaKwoty> PorownajZBaza(Connection& db, const ZapisaneKwoty& przed, bool naglowki,
                                       const std::function<void()>& postep)
{
    // The figures some document stated before: only they can show a change.
    std::vector<QString> stanowione;
    for (auto it = przed.kwoty.keyBegin(); it != przed.kwoty.keyEnd(); ++it)
        if (const QStringView w = wielkoscKlucza(*it);
            std::find(stanowione.begin(), stanowione.end(), w) == stanowione.end())
            stanowione.push_back(w.toString());
    std::vector<ZmianaKwoty> zmiany;
    std::vector<bool> skreslone; // by index in zmiany: a later row of the same key stands instead
    // The figures stated before that are stated now, each with the index of its change (-1: none).
    std::unordered_map<const ZapisaneKwoty::Kwota*, qsizetype> teraz;
    QSet<QString> odczytane;
    czytajZrodla(
        db, naglowki, postep,
        [&](const QString& k) {
            return std::find(stanowione.begin(), stanowione.end(), k) != stanowione.end();
        },
        [&](const OdczytZrodla& o) {
            const std::vector<Wielkosc>& wielkosci = o.zrodlo.wielkosci;
            for (const QString& k : o.klucze)
                odczytane.insert(k.chopped(1));
            QString k;
            int n = 0;
            for (const QVariantList& r : o.wiersze) {
                if (postep && ++n % 5000 == 0)
                    postep();
                const QString nr = r[0].toString().trimmed();
                for (size_t i = 0; i < wielkosci.size(); ++i) {
                    const QVariant& v = r[int(i) + 2];
                    if (v.isNull())
                        continue;
                    k = o.klucze[qsizetype(i)];
                    k += nr;
                    const auto b = przed.kwoty.constFind(k);
                    if (b == przed.kwoty.constEnd())
                        continue;
                    auto [t, nowy] = teraz.try_emplace(&*b, -1);
                    if (!nowy && t->second >= 0)
                        skreslone[size_t(t->second)] = true;
                    t->second = -1;
                    const double wartosc = v.toDouble();
                    if (!rozne(*b, wartosc))
                        continue;
                    t->second = qsizetype(zmiany.size());
                    zmiany.push_back({nr, r[1].toDate(), o.nazwy[qsizetype(i)], b->wartosc, wartosc,
                                      wielkosci[i].znacznik});
                    skreslone.push_back(false);
                }
            }
        });
    size_t zostaje = 0;
    for (size_t i = 0; i < zmiany.size(); ++i)
        if (!skreslone[i])
            zmiany[zostaje++] = std::move(zmiany[i]);
    zmiany.resize(zostaje);
    // A figure the document stated before and no longer states is 0,00 now.
    for (auto it = przed.kwoty.begin(); it != przed.kwoty.end(); ++it)
        if (!it->znacznik && !teraz.count(&*it) && odczytane.contains(wielkoscKlucza(it.key()).toString()) &&
            rozne(*it, 0))
            zmiany.push_back({it->numer, it->data, it->wielkosc, it->wartosc, 0, false});
    uporzadkuj(zmiany);
    return zmiany;
}

QString ZglosZmianyKwot(const std::vector<ZmianaKwoty>& zmiany, const QString& plikBazy,
                        const QString& przedrostek, const QString& co, const QDateTime& chwila)
{
    if (zmiany.empty())
        return QString();
    QSet<QString> dokumenty;
    for (const ZmianaKwoty& z : zmiany)
        dokumenty.insert(z.numer);
    const QDateTime teraz = QDateTime::currentDateTime();

    // UTF-8, tab-separated: any document number as typed, and a spreadsheet opens it in columns. The
    // program's log keeps its older code page for the tools that read it; nothing reads this file but people.
    QString tekst = QStringLiteral("Zmiany zapisanych kwot dokumentów po %1, %2\n")
                        .arg(co, teraz.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    tekst += QStringLiteral("Baza danych: %1\nLiczba dokumentów: %2\n\n").arg(plikBazy).arg(dokumenty.size());
    tekst += QStringLiteral("Numer\tData\tWielkość\tPrzed\tPo\n");
    for (const ZmianaKwoty& z : zmiany)
        tekst += QStringList{z.numer, z.data.toString(QStringLiteral("yyyy-MM-dd")), z.wielkosc,
                             kwota(z.przed, z.znacznik), kwota(z.po, z.znacznik)}
                     .join(QLatin1Char('\t')) +
                 QLatin1Char('\n');

    QStringList foldery{folderObok(plikBazy), KatalogProgramu()};
    QString plik;
    for (const QString& folder : foldery) {
        if (folder.isEmpty())
            continue;
        const QString nazwa =
            przedrostek + (chwila.isValid() ? chwila : teraz).toString(QStringLiteral("-yyyyMMdd-HHmmss"));
        QString sciezka = QDir(folder).filePath(nazwa + QStringLiteral(".txt"));
        for (int i = 2; !chwila.isValid() && QFileInfo::exists(sciezka); ++i)
            sciezka = QDir(folder).filePath(nazwa + QStringLiteral("-%1.txt").arg(i));
        QSaveFile f(sciezka);
        if (!f.open(QIODevice::WriteOnly))
            continue;
        DopasujDoBazy(f.handle(), plikBazy);
        if (f.write(tekst.toUtf8()) >= 0 && f.commit()) {
            plik = QDir::toNativeSeparators(sciezka);
            break;
        }
    }

    QString komunikat =
        QStringLiteral(
            "Po %1 zmieniły się zapisane kwoty dokumentów (rejestr VAT, księga przychodów, kwoty do "
            "zapłaty lub znacznik zapłaty), także z okresów, które mogły już zostać rozliczone.\n"
            "Liczba dokumentów: %2.\n")
            .arg(co)
            .arg(dokumenty.size());
    if (!plik.isEmpty()) {
        komunikat +=
            QStringLiteral("Lista zmian (numer, data, wielkość, przed, po) jest w pliku:\n%1\n").arg(plik);
    } else {
        // No folder took the file: the log keeps the list.
        ZapiszLog(QStringLiteral("ZglosZmianyKwot()"), tekst, false);
        komunikat += QStringLiteral("Listy zmian nie udało się zapisać do pliku; jest w pliku output.log.\n");
    }
    komunikat += QStringLiteral("Sprawdź rozliczone okresy i w razie potrzeby złóż korektę deklaracji.");
    k7::messageBox(QStringLiteral("Uwaga"), komunikat, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    return plik.isEmpty() ? QStringLiteral("output.log") : plik;
}

QString PlikKwotPrzed(const QString& plikBazy)
{
    return QDir(folderObok(plikBazy))
        .filePath(QFileInfo(plikBazy).fileName() + QStringLiteral(".kwoty-przed"));
}

QDateTime UtworzenieBazy(Connection& db)
{
    return db.selectValue(QStringLiteral("SELECT MON$CREATION_DATE FROM MON$DATABASE")).toDateTime();
}

bool ZapiszKwoty(const ZapisaneKwoty& kwoty, const MetrykaKwot& m, const QString& plik)
{
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Every document's figures: no one the database's file keeps them from reads them here.
    DopasujDoBazy(f.handle(), m.baza);
    QDataStream s(&f);
    s << ZnakPlikuKwot << m.baza << m.utworzona << qint32(m.wersja) << qint32(m.docelowa) << m.odczytane
      << m.plik << m.kopia;
    s << quint32(kwoty.zrodla.size());
    for (const QString& z : kwoty.zrodla)
        s << z;
    s << quint32(kwoty.kwoty.size());
    for (auto it = kwoty.kwoty.begin(); it != kwoty.kwoty.end(); ++it)
        s << it.key() << it->numer << it->data << it->wielkosc << it->wartosc << it->znacznik;
    return s.status() == QDataStream::Ok && f.commit();
}

namespace {

std::optional<MetrykaKwot> czytajMetryke(QDataStream& s)
{
    quint32 znak = 0;
    s >> znak;
    if (znak != ZnakPlikuKwot)
        return std::nullopt;
    MetrykaKwot m;
    qint32 wersja = 0, docelowa = 0;
    s >> m.baza >> m.utworzona >> wersja >> docelowa >> m.odczytane >> m.plik >> m.kopia;
    m.wersja = wersja;
    m.docelowa = docelowa;
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    return m;
}

} // namespace

std::optional<MetrykaKwot> CzytajMetrykeKwot(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream s(&f);
    return czytajMetryke(s);
}

std::optional<ZapisaneKwoty> CzytajKwoty(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream s(&f);
    if (!czytajMetryke(s))
        return std::nullopt;
    quint32 n = 0;
    s >> n;
    ZapisaneKwoty k;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        QString z;
        s >> z;
        k.zrodla.insert(z);
    }
    s >> n;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        QString klucz;
        ZapisaneKwoty::Kwota w;
        s >> klucz >> w.numer >> w.data >> w.wielkosc >> w.wartosc >> w.znacznik;
        k.kwoty.insert(klucz, w);
    }
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    return k;
}

QString OdlozKwoty(const QString& plik)
{
    const QString nazwa =
        plik + QDateTime::currentDateTime().toString(QStringLiteral(".'odlozony'-yyyyMMdd-HHmmss"));
    QString cel = nazwa;
    for (int i = 2; QFileInfo::exists(cel); ++i)
        cel = nazwa + QStringLiteral("-%1").arg(i);
    if (QFile::rename(plik, cel))
        return cel;
    QFile::remove(plik);
    return QString();
}
