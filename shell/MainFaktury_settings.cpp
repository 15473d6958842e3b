// The main window's settings: the load at creation (FormCreate) and the shutdown (FormClose), which
// writes every key back in its fixed order.

#include "common/Util.h"
#include "shell/Administracja.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IListyDokumentow.h"
#include "shell/KluczeUstawien.h"
#include "shell/MainFaktury.h"
#include "shell/TabAdministracja.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "platform/widgets/WindowPlacement.h"
#include "shell/Login.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

QVariant czytajWartosc(const k7::IniFile& ini, const KluczUstawien& k)
{
    const QVariant d = k.domyslna ? k.domyslna() : QVariant();
    switch (k.forma) {
    case KluczUstawien::Forma::Bool:
        return ini.readBool(k.sekcja, k.klucz, d.toBool()) ? 1 : 0;
    case KluczUstawien::Forma::Integer:
        return ini.readInteger(k.sekcja, k.klucz, d.toInt());
    case KluczUstawien::Forma::Date:
        return ini.readDate(k.sekcja, k.klucz, d.toDate());
    case KluczUstawien::Forma::Text:
        break;
    }
    return ini.readString(k.sekcja, k.klucz, d.toString());
}

// The text a key's value is written as, the same as the typed writes of the settings file give.
QString tekstWartosci(const KluczUstawien& k, const QVariant& v)
{
    switch (k.forma) {
    case KluczUstawien::Forma::Bool:
        return v.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case KluczUstawien::Forma::Integer:
        return QString::number(v.toInt());
    case KluczUstawien::Forma::Date:
        return k7::dateToStr(v.toDate());
    case KluczUstawien::Forma::Text:
        break;
    }
    return v.toString();
}

} // namespace

QString TForm_MainFaktury::PlikUstawien()
{
    return ::PlikUstawien();
}

void TForm_MainFaktury::FormCreate(QObject*)
{
    // 1. Process-wide formats: every number and date text of the program uses them.
    k7::formats().decimalSeparator = QLatin1Char(',');
    k7::formats().thousandSeparator = QLatin1Char(' ');
    k7::formats().dateSeparator = QLatin1Char('-');
    k7::formats().shortDateFormat = QStringLiteral("yyyy-mm-dd");

    // 2. Members.
    dialog_szukania = false;
    podglad_otwarty = false;
    styl_naglowka = 1;

    auto wczytaj = [this](const k7::IniFile& ini, const char* sekcja, const char* klucz) {
        const KluczUstawien* k = ZnajdzKlucz(QString::fromLatin1(sekcja), QString::fromLatin1(klucz));
        if (k && k->ustaw)
            k->ustaw(*this, czytajWartosc(ini, *k));
    };

    TTabAdministracja& a = *m_administracja;
    try {
        // 3. Column layout of the lines grid.
        QDir().mkpath(KatalogProgramu() + QStringLiteral("Columns"));
        Uslugi().edytor->WczytajKolumny();

        // 4. Tabs.
        k7::IniFile ini(PlikUstawien());
        {
            const QSignalBlocker b(PageControl1);
            PageControl1->setCurrentIndex(0);
        }
        PokazNaglowek();
        AktZakladka = 0;
        wczytaj(ini, "Faktury", "ZakladkaF");

        // 5. Window placement.
        if (ini.readBool(QStringLiteral("MainForm"), QStringLiteral("InitMax"), false)) {
            setWindowState(Qt::WindowMaximized);
        } else {
            setWindowState(Qt::WindowNoState);
            move(ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Left"), 20),
                 ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Top"), 20));
            resize(qMax(minimumWidth(),
                        ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Width"), 1000)),
                   qMax(minimumHeight(),
                        ini.readInteger(QStringLiteral("MainForm"), QStringLiteral("Height"), 685)));
            // Saved on another desktop, the placement may not fit this screen.
            m_polozenieZapisane = ini.valueExists(QStringLiteral("MainForm"), QStringLiteral("Width")) ||
                                  ini.valueExists(QStringLiteral("MainForm"), QStringLiteral("Left"));
            if (m_polozenieZapisane)
                DopasujPolozenie();
        }

        // 6. One-shot request to look for the PDF printer (set by its installer). A new installation has no
        // PDF printer driver: it starts on the built-in PDF entry, so its first "PDF" writes a file.
        if (ini.readBool(QStringLiteral("Admin"), QStringLiteral("doPDF"), true)) {
            ini.writeBool(QStringLiteral("Admin"), QStringLiteral("doPDF"), false);
            const QStringList drukarki = k7::Printers::names();
            int pdf = int(drukarki.indexOf(QStringLiteral("doPDF v7")));
            if (pdf < 0 && ini.readInteger(QStringLiteral("Admin"), QStringLiteral("DrukarkaPDF"), -1) < 0)
                pdf = int(drukarki.indexOf(k7::Printers::pdfName()));
            if (pdf >= 0) {
                ini.writeInteger(QStringLiteral("Admin"), QStringLiteral("DrukarkaPDF"), pdf);
                ini.writeString(QStringLiteral("Admin"), KluczNazwyDrukarki(QStringLiteral("DrukarkaPDF")),
                                drukarki[pdf]);
            }
        }

        // 7. Text-file invoice import button.
        wczytaj(ini, "e-varnel", "varnel");

        // 8.
        for (const char* k : {"UlubionyKontrahent"})
            wczytaj(ini, "Kontrahenci", k);
        wczytaj(ini, "Towary", "UlubionyTowar");
        wczytaj(ini, "Towary", "StanMagazynu");
        for (const char* k :
             {"NowaNum", "DodatkowyTekst", "rgUwagiNaFakturze", "rgArchiwizacja", "uwagi_txt"})
            wczytaj(ini, "Admin", k);
        QDir().mkpath(KatalogDokumentow());
        wczytaj(ini, "Admin", "sciezka");
        a.Edit1->setEnabled(a.rgUwagiNaFakturze->itemIndex() == 1);
        a.checkUwagi->setChecked(a.rgUwagiNaFakturze->itemIndex() == 1);
        wczytaj(ini, "Admin", "MiejscAlt");
        a.MiejsceWyst->setEnabled(a.checkMiejscAlt->isChecked());
        for (const char* k : {"MiejscAltS", "zlom", "Aktualizacja", "chbPodatekOdWartoscDodanej", "Logo",
                              "dr_podpis", "Wydruk", "PapierFirmowy_Height"})
            wczytaj(ini, "Admin", k);
        a.rgWydrukNaPapierzeClick(a.rgWydrukNaPapierze);
        wczytaj(ini, "Admin", "Rozmiar");
        wczytaj(ini, "Faktury", "StylFaktury");
        wczytaj(ini, "Admin", "Precyzja");
        // Not a number, or outside 0..4: 2 decimals.
        a.UstawPrecyzje(NowaPrecyzja(a.CB_Precyzja->currentText(), 2));

        // 9. Printers, by position in the system's list.
        try {
            const QStringList drukarki = k7::Printers::names();
            a.ComboBox1->clear();
            a.ComboBox2->clear();
            a.ComboBox1->addItems(drukarki);
            a.ComboBox2->addItems(drukarki);
        } catch (...) {
        }
        wczytaj(ini, "Admin", "DrukarkaPDF");
        wczytaj(ini, "Admin", "DDrukarka");
        // By the stored name when there is one, so a changed printer list selects no other printer.
        WypelnijDrukarki(a.ComboBox1, QStringLiteral("DrukarkaPDF"));
        WypelnijDrukarki(a.ComboBox2, QStringLiteral("DDrukarka"));
        if (a.ComboBox1->currentIndex() < 0)
            a.ComboBox1->setCurrentIndex(a.ComboBox1->findText(QStringLiteral("doPDF v7")));

        // 10.
        for (const char* k : {"Magazyn", "Zapis", "Pieczec"})
            wczytaj(ini, "Admin", k);
        a.checkPasswd->setChecked(QFile::exists(KatalogProgramu() + QStringLiteral("Kalvento5.dat")));
        wczytaj(ini, "Admin", "UwagiKontr");
        wczytaj(ini, "Admin", "Termin");
        wczytaj(ini, "Towary", "bNaglowek");
        wczytaj(ini, "Towary", "sNaglowek");
        wczytaj(ini, "Towary", "bNaglowek1");
        wczytaj(ini, "Towary", "sNaglowek1");
        wczytaj(ini, "Admin", "chkKP");
        wczytaj(ini, "Admin", "DomyslnyVat");
        a.cbVat->setEnabled(a.chbVat->isChecked());
        wczytaj(ini, "Admin", "DomyslnyVatWart");
        wczytaj(ini, "Admin", "Umowne");
        for (const char* k : {"Id_sprzed", "FormaPl", "TerminPl"})
            wczytaj(ini, "MainForm", k);

        // 11.
        wczytaj(ini, "ADMIN", "chkDataSprzedazy");
        wczytaj(ini, "MainForm", "MS");
        for (const char* k :
             {"checkOrgKopia", "checkBezNapisu", "checkOrgKopia2", "checkOrgKopiaX", "checkLiczOdNetto"})
            wczytaj(ini, "ADMIN", k);
        wczytaj(ini, "MainForm", "Czysc");
        wczytaj(ini, "Faktury", "DrukujKursy");
        for (const char* k : {"chkSlownie", "checkWplacono", "POMNZ"})
            wczytaj(ini, "ADMIN", k);
        wczytaj(ini, "Faktury_koryg", "UwzgledniajFaktKor");
        wczytaj(ini, "Faktury_ProForma", "checkusun");
        wczytaj(ini, "Faktury", "kolor");
        for (const char* k : {"brutto", "Filtruj", "NieZaplacone", "Termin", "DataSP", "TylkoPrzelew",
                              "chRodzaj", "chSprzed", "chKontr", "sRodzaj", "sSprzed", "sKontr", "okres"})
            wczytaj(ini, "Faktury", k);
        for (const char* k : {"Filtry", "Cena", "Kwota", "Tekst"})
            wczytaj(ini, "KP", k);
        for (const char* k : {"Filtry", "sSprzed", "sKontr"})
            wczytaj(ini, "Zakupowe", k);
        wczytaj(ini, "PKWIU", "sDomysle1");
        wczytaj(ini, "PKWIU", "sDomysle2");

        // 12. Periods: the starts from the file, the ends always tomorrow.
        try {
            wczytaj(ini, "KP", "Od");
            wczytaj(ini, "Faktury", "OdKiedy");
            wczytaj(ini, "Zakupowe", "OdKiedy");
            const QDate jutro = QDate::currentDate().addDays(1);
            Uslugi().listy->UstawKoniecOkresow(jutro);
        } catch (...) {
        }

        // 13.
        a.cbInfoMerivane->setChecked(QFile::exists(KatalogProgramu() + QStringLiteral("info.dat")));

        // What the rooms derive from the loaded values (payment terms, register colours).
        Przekaz(TPokoj::Etap::PoWczytaniuUstawien);
    } catch (...) {
        // A failure ends the load quietly; what was not loaded keeps its design value.
    }

    // 14. Column switches of the lines grid's menu, then the grid shows the data module's working lines.
    try {
        Uslugi().edytor->UstawMenuKolumn();
        if (Engine)
            Uslugi().edytor->PokazPozycje(Engine->pozycje);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("FormCreate()"), e, true);
    }
}

void TForm_MainFaktury::FormClose(QObject*)
{
    // 1. The window's own working-lines table.
    try {
        if (pozycje)
            pozycje->close();
    } catch (...) {
    }

    // 2. Automatic archive when due; its messages come before anything is saved.
    if (m_administracja->rgArchiwizacja->itemIndex() != 0)
        m_administracja->ArchiwizacjaAutomatyczna();

    // 3. Column layout and every setting, in the fixed order. The keys are written in one pass over the
    // file: a write of each key on its own rewrites the whole file every time, which a large file turns
    // into minutes.
    QList<k7::IniValue> wartosci;
    try {
        Uslugi().edytor->ZapiszKolumny();
        const bool normalne =
            !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        for (const KluczUstawien* k : KolejnoscZapisu()) {
            const bool polozenie =
                k->sekcja == QLatin1String("MainForm") &&
                (k->klucz == QLatin1String("Top") || k->klucz == QLatin1String("Left") ||
                 k->klucz == QLatin1String("Width") || k->klucz == QLatin1String("Height"));
            if (polozenie && !normalne)
                continue;
            wartosci.append({k->sekcja, k->klucz, tekstWartosci(*k, k->wartosc(*this))});
        }
    } catch (...) {
        // The keys taken so far are written; the rest keep their previous values.
    }
    try {
        if (!wartosci.isEmpty())
            k7::IniFile(PlikUstawien()).writeStrings(wartosci);
    } catch (...) {
        // A file that cannot be written keeps its previous values.
    }

    // 4. Disconnect.
    try {
        if (m_logowanie)
            m_logowanie->Rozlacz();
        else if (Engine) {
            if (Engine->DB->isConnected()) {
                Engine->DB->close();
                if (Engine->DB2->isConnected())
                    Engine->DB2->close();
            }
        }
    } catch (...) {
    }

    // 5. Leftover working lines (only when the scratch connection is still open), then the data module.
    for (const auto& pokoj : m_pokoje)
        pokoj->Zwolnij(*this);
    try {
        while (Engine) {
            if (!Engine->pozycje->isActive() || Engine->pozycje->isEmpty()) {
                Engine->pozycje->close();
                Engine->stawkiVAT->close();
                Uslugi().edytor->PokazPozycje(nullptr);
                // The window's own data sets live on the module's connections.
                delete pozycje;
                pozycje = nullptr;
                delete Query1;
                Query1 = nullptr;
                delete Engine;
                Engine = nullptr;
                break;
            }
            Engine->pozycje->remove();
        }
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("FormClose()"), e, false);
    }
}

void TForm_MainFaktury::DopasujPolozenie()
{
    k7::fitWindowToScreen(*this);
}
