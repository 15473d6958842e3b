#include "printouts/ElementyWydruku.h"

#include "common/NazwaStrony.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/TabelaStawek.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"

#include <memory>

namespace wydruk {

const QString Tahoma = QStringLiteral("Tahoma");
const QString Calibri = QStringLiteral("Calibri");
const QString Kropka = QStringLiteral(" \u2022 ");

namespace {
int wysokoscLinii(int pt)
{
    return int(pt * 96.0 / 72.0 * 1.3) + 1;
}
} // namespace

void CzcionkaRaportu(k7::report::Report& raport, bool kursywa)
{
    QFont bazowa(Tahoma, 10);
    bazowa.setItalic(kursywa);
    // No ligatures: "tt" and "fi" stay letters that a reader of the PDF can search and copy.
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    raport.setFont(bazowa);
    raport.setFirstPageHeader(true);
    raport.setLastPageFooter(true);
}

void Etykieta(k7::report::Label& e, const QString& napis, int left, int top, int pt, bool bold, bool italic,
              const QString& rodzina)
{
    e.setWordWrap(false);
    e.setAutoSize(true);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setFontItalic(italic);
    e.setLeft(left);
    e.setTop(top);
    e.setHeight(wysokoscLinii(pt));
    e.setCaption(napis);
}

void Pole(k7::report::TextElement& e, int left, int top, int width, int pt, Qt::Alignment a, bool bold,
          const QString& rodzina, bool rosnie)
{
    e.setAutoSize(false);
    e.setWordWrap(rosnie);
    e.setAutoStretch(rosnie);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setAlignment(a);
    e.setGeometry(left, top, width, wysokoscLinii(pt));
}

void PodTekstem(k7::report::Band& pasek, k7::report::TextElement& tekst,
                std::vector<k7::report::Element*> wiersze)
{
    auto przesuniecie = std::make_shared<int>(0);
    const k7::report::Band::BeforePrintHandler przed = pasek.beforePrint();
    pasek.setBeforePrint([=, &tekst](k7::report::Band& b, bool& drukuj) {
        if (przed)
            przed(b, drukuj);
        const int o = tekst.isEnabled() ? std::max(0, tekst.fullTextHeight() - tekst.height()) : 0;
        for (k7::report::Element* e : wiersze)
            e->setTop(e->top() + o);
        b.setHeight(b.height() + o);
        *przesuniecie = o;
    });
    const k7::report::Band::AfterPrintHandler po = pasek.afterPrint();
    pasek.setAfterPrint([=](k7::report::Band& b, bool wydrukowany) {
        // The fill's places come back for the next generation.
        const int o = *przesuniecie;
        for (k7::report::Element* e : wiersze)
            e->setTop(e->top() - o);
        b.setHeight(b.height() - o);
        *przesuniecie = 0;
        if (po)
            po(b, wydrukowany);
    });
}

void ZaTekstem(k7::report::Label& wartosc, const k7::report::TextElement& lewy, int odstep)
{
    wartosc.setAutoSize(true);
    wartosc.setWordWrap(false);
    wartosc.setAutoStretch(false);
    if (!lewy.isEnabled() || lewy.text().isEmpty())
        return;
    const int koniec = lewy.left() + std::min(lewy.width(), lewy.textWidth(lewy.text())) + odstep;
    if (wartosc.left() < koniec)
        wartosc.setLeft(koniec);
    const int miejsce = wartosc.band()->width() - wartosc.left();
    if (wartosc.textWidth(wartosc.text()) > miejsce) {
        wartosc.setAutoSize(false);
        wartosc.setWordWrap(true);
        wartosc.setAutoStretch(true);
        wartosc.setWidth(miejsce);
    }
}

bool Zmiesc(k7::report::TextElement& tekst, int pt, int minPt)
{
    tekst.setAutoSize(false);
    tekst.setWordWrap(true);
    tekst.setAutoStretch(false);
    for (int p = pt; p >= minPt; --p) {
        tekst.setFontSize(p);
        if (tekst.fullTextHeight() <= tekst.height())
            return true;
    }
    return false;
}

void Kreska(k7::report::Label& e, QChar znak, int ile)
{
    QString t(ile, znak);
    while (t.size() > 1 && e.textWidth(t) > e.width())
        t.chop(1);
    e.setCaption(t);
}

void Ksztalt(k7::report::Shape& s, k7::report::Shape::Type typ, int left, int top, int width, int height)
{
    s.setShape(typ);
    s.setGeometry(left, top, width, height);
    if (typ == k7::report::Shape::Type::Rectangle)
        s.setBrushStyle(Qt::NoBrush);
}

void PasekNaglowka(k7::report::Shape& pasek, k7::report::Label& napis, const QString& tekst, int left,
                   int top, int width)
{
    pasek.setGeometry(left, top, width, 23);
    pasek.setBrushColor(QColor(235, 235, 235));
    Etykieta(napis, tekst, left + 8, top + 2, 11, true);
}

QString EtykietaWaluty(const QString& kod)
{
    return kod == QLatin1String("PLN") ? QStringLiteral("zł") : kod;
}

bool DrukujKurs(const StanDokumentu& s)
{
    return s.drukujKurs && s.waluta.toLower() != QLatin1String("pln");
}

bool WalutaObca(const StanDokumentu& s)
{
    return !s.waluta.isEmpty() && s.waluta.toLower() != QLatin1String("pln") &&
           s.waluta != QStringLiteral("zł");
}

QString LiniaKursu(const StanDokumentu& s)
{
    QString t =
        s.kurs + QStringLiteral(" zł/") + QString::number(s.przelicznik) + QLatin1Char(' ') + s.waluta;
    // The table's date is kept as text ("2024-03-04"); it prints in the one form of dates when it reads.
    if (!s.dataKursu.isEmpty()) {
        const QDate d = QDate::fromString(s.dataKursu.trimmed(), QStringLiteral("yyyy-MM-dd"));
        t += QStringLiteral(" z dnia ") + (d.isValid() ? DataWydruku(d) : s.dataKursu);
    }
    return t;
}

QString NotaCenUmownych(const StanDokumentu& s, const UstawieniaWydruku& u)
{
    return u.umowneCeny && !s.liczOdNetto
               ? QStringLiteral("Jako ceny sprzedaży zastosowano umowne ceny brutto")
               : QString();
}

void PapierFirmowy(k7::report::Band& pasek, const UstawieniaWydruku& u)
{
    if (u.papierFirmowy)
        pasek.setHeightMm(TekstNaLiczbe(u.wysokoscPapieru) * 10);
    pasek.setEnabled(u.papierFirmowy);
}

void Pieczec(k7::report::Shape& ramka, k7::report::Label& napis, const k7::report::Band& tytul,
             bool lustrzany, float skala)
{
    ramka.setLeft(lustrzany ? tytul.width() - ramka.width() - 1 : int(skala * 8));
    napis.setLeft(ramka.left() + int(skala * 10));
}

void UlozNapisyDat(const WierszDat& napisy)
{
    Etykieta(napisy.wystawienie, QStringLiteral("Data wystawienia"), 0, 8, 8);
    Etykieta(napisy.sprzedaz, QStringLiteral("Data sprzedaży"), 136, 8, 8);
    Etykieta(napisy.miejsce, QStringLiteral("Miejsce wystawienia"), 276, 8, 8);
    Etykieta(napisy.forma, QStringLiteral("Forma płatności"), 432, 8, 8);
    Etykieta(napisy.termin, QStringLiteral("Termin płatności"), 600, 8, 8);
}

void UlozWierszDat(const WierszDat& napisy, const WierszDat& wartosci, int gora, int lewyDaty)
{
    UlozNapisyDat(napisy);
    Etykieta(wartosci.wystawienie, QString(), lewyDaty, gora, 8, true);
    Etykieta(wartosci.sprzedaz, QString(), 136, gora, 8, true);
    Etykieta(wartosci.miejsce, QString(), 276, gora, 8, true);
    Pole(wartosci.forma, 432, gora, 161, 8, Qt::AlignLeft, true, Tahoma, true);
    Etykieta(wartosci.termin, QString(), 600, gora, 8, true);
}

void UlozTytul(const BlokTytulu& b, const MiejscaTytulu& m)
{
    Etykieta(b.tytul, m.tytul.tekst, m.tytul.lewy, m.tytul.gora, m.tytul.pt, true);
    Ksztalt(b.kreska, k7::report::Shape::Type::HorizontalLine, m.kreska.lewy, m.kreska.gora,
            m.kreska.szerokosc, 2);
    if (b.proforma) {
        Etykieta(*b.proforma, QStringLiteral("pro-forma"), m.tytul.lewy, m.proformaGora, 11, true);
        b.proforma->setEnabled(false);
    }
    Etykieta(b.nr, m.nr.tekst, m.nr.lewy, m.nr.gora, m.nr.pt, true);
    Etykieta(b.numer, QString(), m.numerLewy, m.nr.gora, m.nr.pt, true);
    Etykieta(b.kopia, m.kopia, m.tytul.lewy, m.kopiaGora, m.ptKopii, true);
}

void PolozTytul(const BlokTytulu& b, const MiejscaTytulu& m, bool lustrzany, float skala)
{
    const auto lewy = [&](k7::report::Element& e, int x) { e.setLeft(lustrzany ? 0 : int(skala * x)); };
    lewy(b.tytul, m.tytul.lewy);
    lewy(b.kreska, m.kreska.lewy);
    if (b.proforma)
        lewy(*b.proforma, m.tytul.lewy);
    lewy(b.nr, m.nr.lewy);
    lewy(b.kopia, m.tytul.lewy);
    b.numer.setLeft(b.nr.left() + b.nr.width() + int(skala * 4));
}

void CzcionkiTytulu(const BlokTytulu& b, int ptNumeru, int ptKopii)
{
    b.nr.setFontSize(ptNumeru);
    b.numer.setFontSize(ptNumeru);
    b.kopia.setFontSize(ptKopii);
}

void WypelnijTytul(const BlokTytulu& b, const StanDokumentu& s, float skala)
{
    b.numer.setCaption(s.numer);
    if (!b.proforma)
        return;
    const int gora = int(skala * (s.proforma ? 80 : 70));
    b.nr.setTop(gora);
    b.numer.setTop(gora);
}

void KreskaPodTytulem(const BlokTytulu& b)
{
    b.kreska.setWidth(b.tytul.width());
}

void StopkaStrony(k7::report::Band& stopka, k7::report::Label& info, k7::report::Label& strona,
                  const UstawieniaWydruku& u, float skala)
{
    stopka.setHeight(int(skala * 30));
    info.setTop(int(skala * 10));
    info.setCaption(u.infoProgramu ? QStringLiteral("Wydruk z programu Kalvento") : QString());
    strona.setTop(info.top());
}

QString TerminPlatnosci(const StanDokumentu& s, const UstawieniaWydruku& u, QString (*data)(const QDate&))
{
    const QString& t = s.terminTekst;
    const bool slownie =
        u.terminSlownie || t == QStringLiteral("Zgodnie z umową") || t == QLatin1String("W dniu dostawy");
    return slownie && t != QLatin1String("Inne") ? t : data(s.terminPlatnosci);
}

QString MiesiacSprzedazy(const QDate& d)
{
    return NazwaMiesiaca(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

QString DataWydruku(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString KwotaDoZaplaty(double kwota, const QString& waluta)
{
    if (waluta.isEmpty() || waluta == QLatin1String("PLN") || waluta == QStringLiteral("zł")) {
        k7::FormatSettings f = k7::formats();
        f.currencyString = QStringLiteral("zł");
        return k7::floatToStrF(kwota, k7::FloatFormat::Currency, 15, 2, f);
    }
    return k7::floatToStrF(kwota, k7::FloatFormat::Number, 15, 2) + QLatin1Char(' ') + waluta;
}

QString Kwota2(double kwota)
{
    k7::FormatSettings f = k7::formats();
    f.thousandSeparator = QChar();
    return k7::floatToStrF(kwota, k7::FloatFormat::Fixed, 15, 2, f);
}

QString FormatKwoty2()
{
    return QStringLiteral("#0.00");
}

int RozmiarCzcionki(const QString& tekst)
{
    return k7::strToIntDef(tekst, 8);
}

QString Pole(const k7::db::DataSet& ds, const char* nazwa)
{
    return ds.fieldByName(QLatin1String(nazwa))->asString();
}

QString NazwaStrony(const k7::db::DataSet& strona)
{
    return ::NazwaStrony(Pole(strona, "FIRMA"), Pole(strona, "NAZWISKO"));
}

void Dopisz(QString& linia, const QString& przedrostek, const QString& wartosc)
{
    if (wartosc.isEmpty())
        return;
    if (!linia.isEmpty())
        linia += Kropka;
    linia += przedrostek + wartosc;
}

void NumeryITelefony(QStringList& linie, const k7::db::DataSet& strona, Pesel pesel)
{
    QString ident, tel;
    Dopisz(ident, QStringLiteral("NIP: "), Pole(strona, "NIP"));
    if (pesel == Pesel::PoNip)
        Dopisz(ident, QStringLiteral("PESEL: "), Pole(strona, "PESEL"));
    Dopisz(ident, QStringLiteral("REGON: "), Pole(strona, "REGON"));
    if (pesel == Pesel::PoRegon)
        Dopisz(ident, QStringLiteral("PESEL: "), Pole(strona, "PESEL"));
    Dodaj(linie, ident);
    Dopisz(tel, QStringLiteral("tel. "), Pole(strona, "TELEFON"));
    Dopisz(tel, QStringLiteral("fax: "), Pole(strona, "FAKS"));
    Dodaj(linie, tel);
}

void UlozKonta(const KontoStrony& sprzedawca, const KontoStrony& nabywca)
{
    for (const auto& [b, lewy] : {std::pair{&sprzedawca, 2}, std::pair{&nabywca, 408}}) {
        Pole(b->naglowek, lewy, 0, 310, 8, Qt::AlignHCenter, true, Tahoma);
        Pole(b->bank, lewy, 15, 310, 8, Qt::AlignHCenter, false, Tahoma);
        Pole(b->konto, lewy, 31, 310, 8, Qt::AlignHCenter, b == &sprzedawca, Tahoma, true);
    }
}

QString AdresStrony(const k7::db::DataSet& strona, bool zKrajem)
{
    QString adres = Pole(strona, "Ulica");
    Dolacz(adres, QStringLiteral(", "), Pole(strona, "Kod"));
    if (!Pole(strona, "Miejscowosc").isEmpty())
        adres += QLatin1Char(' ') + Pole(strona, "Miejscowosc");
    if (zKrajem)
        Dolacz(adres, QStringLiteral(", "), Pole(strona, "Kraj"));
    return adres;
}

void Dolacz(QString& linia, const QString& separator, const QString& czesc)
{
    if (czesc.isEmpty())
        return;
    if (!linia.isEmpty())
        linia += separator;
    linia += czesc;
}

void Dodaj(QStringList& linie, const QString& linia)
{
    if (!linia.isEmpty())
        linie << linia;
}

void Dodaj(QStringList& linie, const QString& przedrostek, const QString& wartosc)
{
    if (!wartosc.isEmpty())
        linie << przedrostek + wartosc;
}

void TekstZamykajacy(k7::report::Band& pasek, k7::report::Shape& ramka, k7::report::Label& etykieta,
                     const QString& tekst, int wysokoscRamki, int wysokoscTekstu, float skala, int gora,
                     int zapas)
{
    etykieta.setCaption(tekst);
    const bool jest = !tekst.isEmpty();
    etykieta.setEnabled(jest);
    ramka.setEnabled(jest);
    pasek.setEnabled(jest);
    if (!jest)
        return;
    ramka.setHeight(int(skala * wysokoscRamki));
    etykieta.setHeight(int(skala * wysokoscTekstu));
    ramka.setTop(int(skala * gora));
    pasek.setHeight(int(ramka.height() + skala * zapas));
    etykieta.setTop(ramka.top() + (ramka.height() - etykieta.height()) / 2);
}

void TekstZamykajacy(k7::report::Band& pasek, k7::report::Shape& ramka, k7::report::Label& etykieta,
                     const QString& tekst, std::initializer_list<Prog> progi, float skala, int gora,
                     int zapas)
{
    const int L = int(tekst.size());
    const Prog* p = progi.end() - 1;
    for (const Prog& q : progi)
        if (L >= q.od) {
            p = &q;
            break;
        }
    TekstZamykajacy(pasek, ramka, etykieta, tekst, p->ramka, p->tekst, skala, gora, zapas);
}

QString KwotaWpisana(const QString& tekst)
{
    if (tekst.isEmpty())
        return QString();
    return k7::floatToStrF(k7::strToFloat(tekst), k7::FloatFormat::Number, 15, 2);
}

QStringList KwotyPoPrzeliczeniu(const StanDokumentu& s, const UstawieniaWydruku&)
{
    // The document's rate table in złoty, as its save stores it and the register files it: its rows added
    // up. Rows given only in the currency (an advance's split) are converted one by one by the same rule
    // (data/TabelaStawek): × the rate ÷ the currency's unit, rounded once to the grosz.
    const double r = k7::strToFloat(s.kurs);
    const auto wZlotych = [&](const std::vector<double>& zlote, const std::vector<double>& stawki,
                              double calosc) {
        double suma = 0;
        if (!zlote.empty()) {
            for (const double kwota : zlote)
                suma = Zaokraglij(suma + kwota, 2);
            return suma;
        }
        if (stawki.empty())
            return WZlotych(calosc, r, s.przelicznik);
        for (const double kwota : stawki)
            suma = Zaokraglij(suma + WZlotych(kwota, r, s.przelicznik), 2);
        return suma;
    };
    const double n = wZlotych(s.nettoZlStawek, s.nettoStawek, s.suma_netto);
    const double v = wZlotych(s.vatZlStawek, s.vatStawek, s.suma_vat);
    const double b = Zaokraglij(n + v, 2);
    return {Kwota2(n) + QStringLiteral(" zł"), Kwota2(v) + QStringLiteral(" zł"),
            Kwota2(b) + QStringLiteral(" zł")};
}

void Obrysuj(k7::report::Shape& ramka, const k7::report::Element& e)
{
    ramka.setGeometry(e.left() - 1, e.top() - 1, e.width() + 2, e.height() + 2);
}

void ObrazPodpisu(k7::report::DBImage& obraz, bool podpis, TForm_Engine_FireBird& e)
{
    if (!podpis) {
        obraz.setEnabled(false);
        return;
    }
    e.podpis->refresh();
    e.podpis->first();
    obraz.setDataSet(e.podpis);
    obraz.refresh();
    obraz.setEnabled(true);
}

QStringList TekstUwag(const StanDokumentu& s, const UstawieniaWydruku& u)
{
    if (u.uwagiNaFakturze == 4) {
        const QString t = s.terminTekst;
        return {QStringLiteral("Termin płatności upływa:"),
                t == QStringLiteral("Zgodnie z umową") || t == QLatin1String("W dniu dostawy")
                    ? t
                    : DataWydruku(s.terminPlatnosci)};
    }
    if (!s.uwagi.isEmpty())
        return {QStringLiteral("Uwagi:"), s.uwagi};
    if (!u.uwagaStala.isEmpty() && u.uwagaStalaWlaczona)
        return {QStringLiteral("Uwagi:"), u.uwagaStala};
    return {};
}

} // namespace wydruk
