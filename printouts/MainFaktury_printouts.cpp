// The print dispatcher of the current document: the editor's "Podgląd", "Druk" and "PDF" and the lists'
// print actions all end here.

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/Printers.h"
#include "platform/widgets/MessageService.h"
#include "printouts/DrukDokumentu.h"
#include "printouts/DrukarkaWydruku.h"
#include "printouts/FormaWydruku.h"
#include "printouts/KopieWydruku.h"
#include "printouts/OperacjeEdytora.h"
#include "printouts/PlikPdf.h"
#include "printouts/RejestrWydrukow.h"
#include "printouts/WierszeDokumentu.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

namespace {

const QString originDruku = QStringLiteral("Błąd podglądu/druku");
const QString originZapisu = QStringLiteral("Błąd zapisu");

// What became of the output: the save and clear after it follow only a print that was made.
enum class Wynik { Wydrukowano, Przerwano, Blad };

class Dyspozytor
{
public:
    // Without a document: the one the editor shows. With one: that stored document, the editor untouched.
    Dyspozytor(TForm_MainFaktury& okno, int tryb, const Dokument* zapisany = nullptr)
        : o(okno), tryb(tryb), zapisany(zapisany)
    {
    }

    void wykonaj();

private:
    bool stronyWybrane();
    bool ustawStrony();
    Wynik drukuj(const QString& rodzajMaly, bool zRabatem);
    Wynik wyjscie(TFormaWydruku& forma, const PlanKopii& plan);
    void zapiszICzysc(Wynik wynik);

    QString rodzaj() const;
    QString sprzedawca() const;
    QString kontrahent() const;
    ZadanieWydruku zadanieZapisanego();

    TForm_MainFaktury& o;
    const int tryb;
    const Dokument* const zapisany;
    StanDokumentu stan;
    UstawieniaWydruku ustawienia;
    Dokument dokument;
};

bool Dyspozytor::stronyWybrane()
{
    // A failure inside this check lets the dispatch go on.
    try {
        if (sprzedawca().isEmpty() || (kontrahent().isEmpty() && rodzaj() != QLatin1String("paragon"))) {
            k7::messageBox(QStringLiteral("Uwaga"),
                           QStringLiteral("Sprzedawca lub kontrahent nie zostali wybrani."),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
            if (!zapisany)
                o.Uslugi().edytor->WskazKontrahenta();
            return false;
        }
    } catch (...) {
    }
    return true;
}

// Puts the seller and contractor tables on the document's parties. A party that cannot be found stops
// the printout: the tables would still stand on another document's party.
bool Dyspozytor::ustawStrony()
{
    TForm_Engine_FireBird& e = *o.Engine;
    const QString sprzedawca = this->sprzedawca();
    const QString kontrahent = this->kontrahent();
    if (!e.Sprzedawcy->isActive())
        e.Sprzedawcy->open();
    if (!e.Sprzedawcy->locate(QStringLiteral("Ident"), sprzedawca)) {
        k7::messageBox(
            QStringLiteral("Uwaga"),
            QStringLiteral("Nie znaleziono sprzedawcy \"%1\". Wydruk został przerwany.").arg(sprzedawca),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }
    // A receipt needs no contractor.
    if (kontrahent.isEmpty())
        return true;
    if (!e.Kontrahenci->isActive())
        e.Kontrahenci->open();
    if (!e.Kontrahenci->locate(QStringLiteral("Ident"), kontrahent)) {
        k7::messageBox(
            QStringLiteral("Uwaga"),
            QStringLiteral("Nie znaleziono kontrahenta \"%1\". Wydruk został przerwany.").arg(kontrahent),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }
    return true;
}

QString Dyspozytor::rodzaj() const
{
    return (zapisany ? StanWydruku(*zapisany, ustawienia).rodzaj : o.Uslugi().edytor->Rodzaj()).toLower();
}

QString Dyspozytor::sprzedawca() const
{
    return zapisany ? zapisany->naglowek.idSprzedawcy : o.Uslugi().edytor->Sprzedawca();
}

QString Dyspozytor::kontrahent() const
{
    return zapisany ? zapisany->naglowek.idKontrahenta : o.Uslugi().edytor->Kontrahent();
}

// A stored document prints under the editor's print box (copies, the parts printed, the closing text),
// with the persons stored for its parties.
ZadanieWydruku Dyspozytor::zadanieZapisanego()
{
    ZadanieWydruku z = ZadanieZeStanu(OdczytajStanDokumentu(o));
    const auto nazwisko = [this](const QString& sql, const QString& ident) {
        return o.Engine->DB->selectValue(sql, {{QStringLiteral("Ident"), ident}}).toString();
    };
    z.osobaWystawiajaca = nazwisko(QStringLiteral("SELECT NAZWISKO FROM Sprzedawcy WHERE Ident=:Ident"),
                                   zapisany->naglowek.idSprzedawcy);
    z.osobaOdbierajaca = nazwisko(QStringLiteral("SELECT NAZWISKO FROM Kontrahenci WHERE Ident=:Ident"),
                                  zapisany->naglowek.idKontrahenta);
    return z;
}

void Dyspozytor::wykonaj()
{
    const OperacjeEdytora& edytor = OperacjeEdytoraOkna(o);
    // The pending line first, so that the printout shows it; the handler reports its own failures.
    try {
        if (!zapisany && edytor.potwierdzPozycje)
            edytor.potwierdzPozycje();
    } catch (const std::exception& e) {
        ObslugaWyjatku(&o, QStringLiteral("btnPotwierdzPozClick()"), e, false);
    } catch (...) {
        ObslugaWyjatku(&o, QStringLiteral("btnPotwierdzPozClick()"), std::runtime_error("unknown exception"),
                       false);
    }
    if (!o.Engine || !o.Engine->DB || !o.Engine->DB->isConnected())
        return;
    // One printout at a time: the forms are kept, and a second dispatch would refill the one in use.
    if (o.podglad_otwarty)
        return;

    Wynik wynik = Wynik::Wydrukowano;
    try {
        ustawienia = o.UstawieniaWydrukow();
        const QString rodzaj = this->rodzaj();
        if (!stronyWybrane())
            return;
        if (!ustawStrony())
            return;
        bool zRabatem = false;
        if (zapisany) {
            zRabatem = MaRabat(*zapisany);
        } else {
            k7::db::Query* q = o.Engine->Query12;
            q->close();
            q->setSql(QStringLiteral("SELECT * FROM pozycje WHERE (rabatpr>0)"));
            q->open();
            zRabatem = !q->isEmpty();
        }
        o.podglad_otwarty = true;
        if (zapisany) {
            ustawienia.zadanie = zadanieZapisanego();
            dokument = *zapisany;
            stan = StanWydruku(dokument, ustawienia);
        } else {
            stan = OdczytajStanDokumentu(o);
            ustawienia.zadanie = ZadanieZeStanu(stan);
        }
        wynik = drukuj(rodzaj, zRabatem);
    } catch (const std::exception& e) {
        ObslugaWyjatkuZNaglowkiem(&o, originDruku, e, originDruku);
        wynik = Wynik::Blad;
    } catch (...) {
        ObslugaWyjatkuZNaglowkiem(&o, originDruku, std::runtime_error("unknown exception"), originDruku);
        wynik = Wynik::Blad;
    }
    try {
        zapiszICzysc(wynik);
    } catch (const std::exception& e) {
        ObslugaWyjatkuZNaglowkiem(&o, originZapisu, e, originZapisu);
    } catch (...) {
        ObslugaWyjatkuZNaglowkiem(&o, originZapisu, std::runtime_error("unknown exception"), originZapisu);
    }
    o.podglad_otwarty = false;
}

Wynik Dyspozytor::drukuj(const QString& rodzajMaly, bool zRabatem)
{
    TFormaWydruku* const znaleziona = TRejestrWydrukow::Okna(o).DlaRodzaju(rodzajMaly);
    // A kind without a printout prints nothing.
    if (!znaleziona)
        return Wynik::Wydrukowano;
    TFormaWydruku& forma = *znaleziona;
    if (forma.DrukujeDokument() && !zapisany) {
        // The form prints the document as a value; the kind settings read the texts derived from it.
        dokument = o.Uslugi().edytor->DokumentDoWydruku();
        stan = StanWydruku(dokument, ustawienia);
        zRabatem = MaRabat(dokument);
    }
    forma.UstawBaze(*o.Engine);
    forma.UstawStanDokumentu(stan, ustawienia);
    forma.ObliczDPI();
    if (forma.MaKolumnyRabatu())
        forma.UstawKolumnyRabatu(zRabatem);
    if (tryb == 1)
        forma.UstawDrukarke(DrukarkaTrybu(ustawienia.drukarka));
    else if (tryb == 2)
        forma.UstawDrukarke(DrukarkaTrybu(ustawienia.drukarkaPDF));
    if (forma.DrukujeDokument())
        forma.Wczytaj(dokument, ustawienia);
    else
        forma.Wczytaj(stan, ustawienia, *o.Engine);

    const bool unijna = rodzajMaly == QLatin1String("faktura unijna");
    const PlanKopii plan = forma.MaNapisKopii()
                               ? PlanujKopie(stan.duplikat, stan.formaKopii, stan.liczbaKopii, unijna)
                               : PlanKopii{QString(), {QString()}};
    forma.UstawieniaRodzaju(rodzajMaly, stan, plan.napis);
    Wynik wynik = Wynik::Wydrukowano;
    {
        // The layout changes of the kind are undone after the output, whatever became of it.
        struct Przywroc
        {
            TFormaWydruku& f;
            const QString& r;
            const StanDokumentu& s;
            ~Przywroc()
            {
                f.ZapomnijPrzygotowanie();
                try {
                    f.PrzywrocUklad(r, s);
                } catch (...) {
                }
            }
        } przywroc{forma, rodzajMaly, stan};
        if (forma.Przygotowywany())
            forma.liczba_stron = forma.Przygotuj();
        wynik = wyjscie(forma, plan);
    }
    forma.PoWyjsciu(*o.Engine);
    return wynik;
}

Wynik Dyspozytor::wyjscie(TFormaWydruku& forma, const PlanKopii& plan)
{
    if (tryb == 0) {
        forma.Podglad();
        return Wynik::Wydrukowano;
    }
    const QString drukarka = DrukarkaTrybu(tryb == 2 ? ustawienia.drukarkaPDF : ustawienia.drukarka);
    // "PDF" on a PDF printer the system no longer has writes the file rather than going to paper.
    if (k7::Printers::isPdf(drukarka) || (tryb == 2 && drukarka.isEmpty())) {
        forma.UstawNapisKopii(plan.wydruki.value(0));
        const QString plik = WybierzPlikPdf(forma.TytulRaportu());
        if (plik.isEmpty())
            return Wynik::Przerwano;
        forma.DrukujDoPdf(plik, forma.MaNapisKopii() ? plan.wydruki : QStringList{QString()});
        return Wynik::Wydrukowano;
    }
    if (drukarka.isEmpty() && k7::Printers::defaultPrinterName().isEmpty())
        throw k7::Exception(QStringLiteral("Nie wybrano drukarki, a w systemie nie ma drukarki domyślnej."));
    if (!forma.MaNapisKopii()) {
        forma.Drukuj();
        return Wynik::Wydrukowano;
    }
    for (const QString& napis : plan.wydruki) {
        forma.UstawNapisKopii(napis);
        forma.Drukuj();
    }
    return Wynik::Wydrukowano;
}

void Dyspozytor::zapiszICzysc(Wynik wynik)
{
    // A preview neither saves nor clears; nor does a print that failed or was called off, nor that of a
    // stored document, which leaves the editor as it is.
    if (tryb == 0 || wynik != Wynik::Wydrukowano || zapisany)
        return;
    const OperacjeEdytora& edytor = OperacjeEdytoraOkna(o);
    bool zapisany = true;
    if (o.Uslugi().edytor->Rodzaj() != QLatin1String("paragon") && edytor.saZmiany && edytor.saZmiany() &&
        edytor.zapisz)
        zapisany = edytor.zapisz();
    // A document whose save failed or was declined stays in the editor.
    if (zapisany && o.Uslugi().edytor->CzyscPoWydruku() && edytor.nowa)
        edytor.nowa();
}

} // namespace

bool DrukujeZapisane(TForm_MainFaktury& okno, const QString& rodzajMaly)
{
    const TFormaWydruku* forma = TRejestrWydrukow::Okna(okno).DlaRodzaju(rodzajMaly);
    return forma && forma->DrukujeDokument();
}

void DrukujZapisanyDokument(TForm_MainFaktury& okno, const Dokument& dokument, int tryb)
{
    Dyspozytor(okno, tryb, &dokument).wykonaj();
}

void DrukujDokumentEdytora(TForm_MainFaktury& okno, int tryb)
{
    Dyspozytor(okno, tryb).wykonaj();
}
