// One workstation: the program started on a program folder as its entry starts it (server mode or a
// local file, as the folder's settings say), then documents of every family saved through the editor
// as a person saves them, one after another, with the message loop running between them so that a
// signal is handled as in the program. Used as separate processes by the workstation tests and by
// bench_workstations.
//
//   stanowisko FOLDER [--n N] [--znak X] [--linie L] [--start FILE] [--przygotuj] [--edytuj]
//
//   --n N        documents to save; 0: until a signal ends the program; none: start, connect and end
//   --znak X     the workstation's letter: its customer is "KLIENT X", its remarks "X:i:lines"
//   --linie L    lines of every document (default 1 to 4 by turns)
//   --start FILE after connecting, wait until FILE exists before the first save
//   --przygotuj  first put the seller, the customers, the goods and the numbering into the database
//   --edytuj     fill one document in the editor without saving it, and wait for a signal
//   --pauza K:FILE  document K (from 0) filled, print "pauza K" and wait until FILE exists before its save
//   --wstrzymaj-przywracanie  a first start against a server without the database stops its restore after
//                the first portion of the backup: prints "przywracanie" and waits to be killed
//
// A start that sent the build's backup to the server (its restore of a new database) prints
// "przywracanie wyslane=BYTES" once it has ended.
//   --polecenia  save nothing: after "gotowe", do what each line of the standard input asks, as a person
//                does it in the windows, and answer each with "ok COMMAND [RESULT]" (the boxes it showed
//                before it as "okno: TEXT"); prints go to a test printer that takes them:
//                  wydanie NR    open the goods issue of invoice NR; RESULT the rows "lp:x" or "lp:-"
//                  odznacz LP    untick line LP in the open goods issue
//                  drukuj        print the open goods issue (original and copy), which marks its lines;
//                                each print is shown before the answer as "wydruk: TITLE | Towar N, ...";
//                                RESULT "zamkniete", or "otwarte" when refused (the dialog stays open)
//                  wezwanie NR   open the payment demand of invoice NR with interest at 10 %; RESULT what
//                                is due as the dialog shows it
//                  drukujwezwanie  print the open demand; RESULT "wydrukowane" or "odmowa"; the print is
//                                shown before the answer as "wydruk: TITLE | NUMBER;NET;GROSS;DUE;INTEREST"
//                  kp NR         open the cash dialog of invoice NR; RESULT the number it proposes
//                  wplac KWOTA   type the amount in the open cash dialog and press "Zapisz"; RESULT the
//                                number stored, or "otwarte" when the dialog stayed open
//                  nota NR       start a new correction note for invoice NR and type its texts; RESULT its
//                                number
//                  noty          turn the register to "Noty", press "Odśwież", turn away and back
//                  zapisz        press "Zapisz" in the note window; RESULT "zamknieta" or "otwarta"
//                  zamknij       close the note window, dropping what was typed
//
// Prints "gotowe" once connected, "zapisano NUMBER" after each save that stored its document, and at
// the end one line "koniec zapisane=.. ponowienia=.. kolizje=.. bledy=.. sygnaly=.. czas_ms=.. zapis_ms=..
// od=.. do=.." (zapis_ms: the time inside the saves alone, without filling the documents);
// a box other than the renumbering notice is printed as "blad: TEXT", a notice of the start (a wait) as
// "uwaga: TEXT". Once started, the lists of the data module are read again: another workstation may
// have put the seller, customers and goods in after this one connected.

#include "app/Start.h"
#include "app/SygnalyZakonczenia.h"
#include "common/Util.h"
#include "corrections/Form_Nota.h"
#include "data/DB_Engine_FireBird.h"
#include "data/NowaBazaSerwera.h"
#include "data/Numeracja.h"
#include "documents/Kasa.h"
#include "documents/PokojNotIKopert.h"
#include "documents/Wezwanie.h"
#include "documents/Wydanie.h"
#include "editor/TabWystaw.h"
#include "editor/ZapisDokumentu.h"
#include "platform/dataset/Table.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/system/Printers.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/system/TerminationSignals.h"
#include "platform/widgets/DataMemo.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "register/TabFaktury.h"
#include "shell/MainFaktury.h"
#include "shell/TabAdministracja.h"
#include "tests/corrections/pokoj_korekt.h"
#include "tests/support/Zakladki.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QThread>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

struct Opcje
{
    QString folder;
    int n = -1;
    QString znak = QStringLiteral("A");
    int linie = 0;
    QString start;
    bool przygotuj = false;
    bool edytuj = false;
    bool polecenia = false;
    bool wstrzymajPrzywracanie = false;
    QHash<int, QString> pauzy;
};

struct Rodzina
{
    const char* rodzaj;
    bool proforma;
    OperacjaNumeru operacja;
};
// The four families by turns: the workstations save the same family at the same moments.
const Rodzina rodziny[] = {{"faktura VAT", false, OperacjaNumeru::WyborRodzaju},
                           {"faktura VAT", true, OperacjaNumeru::ProformaZaznaczona},
                           {"faktura zaliczkowa", false, OperacjaNumeru::WyborRodzaju},
                           {"faktura zakupowa", false, OperacjaNumeru::WyborRodzaju}};

const char* const towary[] = {"Śruba M6", "Nakrętka M6", "Podkładka", "Kołek"};

void wypisz(const QString& tekst)
{
    std::fputs(qPrintable(tekst + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

class Stanowisko : public QObject
{
public:
    Stanowisko(const Opcje& o, k7::ScriptedMessageService& boxy) : m_o(o), m_boxy(boxy) {}

    void przygotuj()
    {
        k7::db::Connection* db = okno()->Engine->DB;
        db->execSql(QStringLiteral("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', AKTUALNY_NUMER = 1, "
                                   "NRFAKTURYPR = 1, NRFAKTURYZAL = 1, NRFAKTURYWEW = 1, NR_RRFUN = 1, "
                                   "NR_ZAK = 1 WHERE ID_NUMERACJI = 1"));
        db->execSql(QStringLiteral("UPDATE OR INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) "
                                   "VALUES ('FIRMA', 'Firma Sp. z o.o.', 1) MATCHING (IDENT)"));
        for (const char* z : {"A", "B", "C", "D"})
            db->execSql(QStringLiteral("UPDATE OR INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, :F) "
                                       "MATCHING (IDENT)"),
                        {{QStringLiteral("I"), QStringLiteral("KLIENT ") + QLatin1String(z)},
                         {QStringLiteral("F"), QStringLiteral("Klient ") + QLatin1String(z)}});
        for (int t = 0; t < 4; ++t)
            db->execSql(QStringLiteral("UPDATE OR INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, JM, MAGAZYN) "
                                       "VALUES (:I, :N, 10, '23', 'szt.', 100000) MATCHING (IDENT)"),
                        {{QStringLiteral("I"), QStringLiteral("T%1").arg(t + 1)},
                         {QStringLiteral("N"), QString::fromUtf8(towary[t])}});
        for (k7::db::Table* t : {okno()->Engine->Numeracje, okno()->Engine->Sprzedawcy,
                                 okno()->Engine->Kontrahenci, okno()->Engine->Towary})
            t->refresh();
    }

    void rusz()
    {
        if (!okno() || !okno()->Engine || !okno()->Engine->DB->isConnected()) {
            wypisz(QStringLiteral("blad: brak połączenia z bazą"));
            m_bledy++;
            QCoreApplication::quit();
            return;
        }
        try {
            if (m_o.przygotuj)
                przygotuj();
        } catch (const std::exception& e) {
            wypisz(QStringLiteral("blad: ") + QString::fromUtf8(e.what()));
            m_bledy++;
            QCoreApplication::quit();
            return;
        }
        if (m_o.edytuj) {
            dokument(0);
            wypisz(QStringLiteral("gotowe"));
            return; // a signal ends it
        }
        if (m_o.polecenia) {
            Zakladka<TTabAdministracja>(*okno()).ComboBox2->setCurrentIndex(
                Zakladka<TTabAdministracja>(*okno()).ComboBox2->findText(QStringLiteral("Biuro")));
            m_wejscie = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(m_wejscie.get(), &QSocketNotifier::activated, this,
                             [this] { czytajPolecenia(); });
            wypisz(QStringLiteral("gotowe"));
            return; // the end of the input ends it
        }
        wypisz(QStringLiteral("gotowe"));
        czekajNaStart();
    }

    void podsumuj()
    {
        wypisz(QStringLiteral("koniec zapisane=%1 ponowienia=%2 kolizje=%3 bledy=%4 sygnaly=%5 czas_ms=%6 "
                              "zapis_ms=%7 od=%8 do=%9")
                   .arg(m_zapisane)
                   .arg(m_ponowienia)
                   .arg(m_kolizje)
                   .arg(m_bledy)
                   .arg(OdebraneSygnaly())
                   .arg(m_czas.isValid() ? m_czasZapisow : 0)
                   .arg(m_czasSamychZapisow)
                   .arg(m_od)
                   .arg(m_do));
    }

    int bledy() const { return m_bledy; }

private:
    static TForm_MainFaktury* okno()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<TForm_MainFaktury*>(w))
                return o;
        return nullptr;
    }

    void czekajNaStart()
    {
        if (!m_o.start.isEmpty() && !QFile::exists(m_o.start)) {
            QTimer::singleShot(5, this, [this] { czekajNaStart(); });
            return;
        }
        try {
            for (k7::db::Table* t : {okno()->Engine->Numeracje, okno()->Engine->Sprzedawcy,
                                     okno()->Engine->Kontrahenci, okno()->Engine->Towary})
                t->refresh();
        } catch (const std::exception& e) {
            wypisz(QStringLiteral("blad: ") + QString::fromUtf8(e.what()));
            m_bledy++;
        }
        m_czas.start();
        m_od = QDateTime::currentMSecsSinceEpoch();
        QTimer::singleShot(0, this, [this] { nastepny(); });
    }

    // One document per turn of the message loop, so that a signal between two saves ends the program
    // there, and one arriving during a save waits for its end.
    void nastepny()
    {
        if (!okno() || !okno()->Engine || !okno()->isVisible())
            return; // closed by a signal
        if (m_o.n != 0 && m_i >= std::max(m_o.n, 0)) {
            m_czasZapisow = m_czas.elapsed();
            okno()->close();
            QCoreApplication::quit();
            return;
        }
        m_boxy.clear();
        try {
            dokument(m_i);
        } catch (const std::exception& e) {
            zglosBlad(e);
            m_i++;
            QTimer::singleShot(0, this, [this] { nastepny(); });
            return;
        }
        if (m_o.pauzy.contains(m_i))
            wypisz(QStringLiteral("pauza %1").arg(m_i));
        zapiszPoPauzie();
    }

    // What the user is shown: a failure that leaves a handler goes to the event loop's guard, as when the
    // person clicks; the boxes the handlers showed themselves come with it.
    void zglosBlad(const std::exception& e)
    {
        k7::events::reportUncaught(e);
        m_bledy++;
        for (const QString& t : m_boxy.texts())
            wypisz(QStringLiteral("blad: ") + QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }

    void zapiszPoPauzie()
    {
        const QString plik = m_o.pauzy.value(m_i);
        if (!plik.isEmpty() && !QFile::exists(plik)) {
            QTimer::singleShot(5, this, [this] { zapiszPoPauzie(); });
            return;
        }
        try {
            m_boxy.clear();
            QElapsedTimer zapis;
            zapis.start();
            Zakladka<TTabWystaw>(*okno()).btnZapiszClick(Zakladka<TTabWystaw>(*okno()).btnZapisz);
            m_czasSamychZapisow += zapis.elapsed();
            m_ponowienia = Zakladka<TTabWystaw>(*okno()).ponowienia_zapisu; // the window is gone at the end
            bool zapisany = true;
            for (const k7::MessageRecord& r : m_boxy.messages()) {
                if (r.text.startsWith(QStringLiteral("Inne stanowisko zapisało"))) {
                    m_kolizje++;
                    continue;
                }
                zapisany = false;
                m_bledy++;
                wypisz(QStringLiteral("blad: ") + r.text);
            }
            m_do = QDateTime::currentMSecsSinceEpoch();
            if (zapisany) {
                m_zapisane++;
                wypisz(QStringLiteral("zapisano ") + m_numerZapisany);
            }
        } catch (const std::exception& e) {
            zglosBlad(e);
        }
        m_i++;
        QTimer::singleShot(0, this, [this] { nastepny(); });
    }

    // Fills the editor with document i as a person does: a new document, the parties, the kind and its
    // proposed number, the lines. Returns the number shown.
    QString dokument(int i)
    {
        TForm_MainFaktury* o = okno();
        TForm_Engine_FireBird* e = o->Engine;
        const Rodzina& r = rodziny[i % 4];
        Zakladka<TTabWystaw>(*o).btnNowaClick(nullptr);
        Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT ") + m_o.znak);
        Zakladka<TTabWystaw>(*o).CB_Rodzaj->setCurrentIndex(
            Zakladka<TTabWystaw>(*o).CB_Rodzaj->findText(QString::fromUtf8(r.rodzaj)));
        Zakladka<TTabWystaw>(*o).CB_Rodzaj_Tmp->setCurrentIndex(
            Zakladka<TTabWystaw>(*o).CB_Rodzaj_Tmp->findText(QString::fromUtf8(r.rodzaj)));
        Zakladka<TTabWystaw>(*o).checkProforma->setChecked(r.proforma);
        Zakladka<TTabAdministracja>(*o).checkMagazyn->setChecked(true);
        Zakladka<TTabAdministracja>(*o).checkZapis->setChecked(true);
        Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(false);
        Zakladka<TTabWystaw>(*o).flaga_wydruku = false;
        Zakladka<TTabWystaw>(*o).wczytany_numer.clear();
        Zakladka<TTabWystaw>(*o).rozliczenie_zaliczek = false;
        Zakladka<TTabWystaw>(*o).ED_Wplacono2->setVisible(false);
        Zakladka<TTabWystaw>(*o).ED_Kurs->setText(QStringLiteral("1"));
        Zakladka<TTabWystaw>(*o).PokazNumer(r.operacja, false);

        const int linie = m_o.linie > 0 ? m_o.linie : i % 4 + 1;
        Zakladka<TTabWystaw>(*o).ED_Uwagi->setText(
            QStringLiteral("%1:%2:%3").arg(m_o.znak).arg(i).arg(linie));
        k7::db::Connection* db2 = e->DB2;
        db2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
        double netto = 0, vat = 0;
        for (int l = 0; l < linie; ++l) {
            const int t = (i + l) % 4;
            const double ilosc = 1 + (i + l) % 3;
            const double n = 10 * ilosc, v = n * 0.23;
            db2->execSql(
                QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, "
                               "BRUTTO, BRUTTO_JEDN, RABAT, RABATPR, ID_TOWARU) VALUES (:LP, :NAZWA, :ILOSC, "
                               "'23', 'szt.', 10, :N, :V, :B, 12.3, 0, 0, :T)"),
                {{QStringLiteral("LP"), l + 1},
                 {QStringLiteral("NAZWA"), QString::fromUtf8(towary[t])},
                 {QStringLiteral("ILOSC"), ilosc},
                 {QStringLiteral("N"), n},
                 {QStringLiteral("V"), v},
                 {QStringLiteral("B"), n + v},
                 {QStringLiteral("T"), QStringLiteral("T%1").arg(t + 1)}});
            netto += n;
            vat += v;
        }
        e->pozycje->refresh();
        Zakladka<TTabWystaw>(*o).suma_netto = netto;
        Zakladka<TTabWystaw>(*o).suma_vat = vat;
        Zakladka<TTabWystaw>(*o).suma_brutto = netto + vat;
        Zakladka<TTabWystaw>(*o).do_zaplaty = 0;
        Zakladka<TTabWystaw>(*o).pozostalo = netto + vat;
        m_numerZapisany = Zakladka<TTabWystaw>(*o).ED_NrFaktury->text();
        return m_numerZapisany;
    }

    void czytajPolecenia()
    {
        char bufor[4096];
        const ssize_t n = ::read(STDIN_FILENO, bufor, sizeof bufor);
        if (n <= 0) {
            m_wejscie->setEnabled(false);
            m_wydanie.reset();
            m_wezwanie.reset();
            m_kasa.reset();
            if (okno())
                okno()->close();
            QCoreApplication::quit();
            return;
        }
        m_bufor.append(bufor, int(n));
        for (int k = m_bufor.indexOf('\n'); k >= 0; k = m_bufor.indexOf('\n')) {
            const QString linia = QString::fromUtf8(m_bufor.left(k)).trimmed();
            m_bufor.remove(0, k + 1);
            if (!linia.isEmpty())
                polecenie(linia);
        }
    }

    void polecenie(const QString& linia)
    {
        const QString co = linia.section(QLatin1Char(' '), 0, 0);
        const QString arg = linia.section(QLatin1Char(' '), 1);
        m_boxy.clear();
        QString wynik;
        try {
            wynik = wykonaj(co, arg);
        } catch (const std::exception& e) {
            k7::events::reportUncaught(e);
            m_bledy++;
        }
        for (const QString& t : m_boxy.texts())
            wypisz(QStringLiteral("okno: ") + QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        wypisz(QStringLiteral("ok ") + co + (wynik.isEmpty() ? QString() : QLatin1Char(' ') + wynik));
    }

    QString wykonaj(const QString& co, const QString& arg)
    {
        TForm_MainFaktury& o = *okno();
        TForm_Engine_FireBird& e = *o.Engine;
        if (co == QLatin1String("wydanie")) {
            // As the list does: the invoice chosen there is the row the dialog reads.
            e.Faktury->refresh();
            if (!e.Faktury->locate(QStringLiteral("NR_FAKTURY"), arg))
                return QStringLiteral("brak");
            m_wydanie = std::make_unique<TForm_Wydanie>(o, &o);
            m_wydanie->show();
            QStringList w;
            QTableWidget& g = *m_wydanie->DBCtrlGrid1;
            for (int r = 0; r < g.rowCount(); ++r)
                w << g.item(r, 0)->text() + (g.item(r, 3)->checkState() == Qt::Checked
                                                 ? QStringLiteral(":x")
                                                 : QStringLiteral(":-"));
            return w.join(QLatin1Char(','));
        }
        if (co == QLatin1String("odznacz")) {
            QTableWidget& g = *m_wydanie->DBCtrlGrid1;
            for (int r = 0; r < g.rowCount(); ++r)
                if (g.item(r, 0)->text() == arg)
                    g.item(r, 3)->setCheckState(Qt::Unchecked);
            return {};
        }
        if (co == QLatin1String("drukuj")) {
            m_wydanie->btnDrukuj->click();
            // A refused issue keeps its dialog, as the person sees it, for another print.
            if (m_wydanie->isVisible())
                return QStringLiteral("otwarte");
            m_wydanie.reset();
            return QStringLiteral("zamkniete");
        }
        if (co == QLatin1String("wezwanie") || co == QLatin1String("kp")) {
            // As the list does: the invoice chosen there is the row the dialogs read.
            e.Faktury->refresh();
            if (!e.Faktury->locate(QStringLiteral("NR_FAKTURY"), arg))
                return QStringLiteral("brak");
            if (e.L_Faktury->isActive()) {
                e.L_Faktury->refresh();
                e.L_Faktury->locate(QStringLiteral("NR_FAKTURY"), arg);
            }
            if (co == QLatin1String("kp")) {
                auto& pokoj = dynamic_cast<PokojNotIKopert&>(*o.Uslugi().dokumenty);
                m_kasa = std::make_unique<TDlg_Kasa>(o, pokoj.WydrukKP(), &o);
                m_kasa->PrzygotujKP();
                m_kasa->show();
                return m_kasa->ED_Numer->text();
            }
            PrzygotujWezwanie(e);
            m_wezwanie = std::make_unique<TDlg_Wezwanie>(o, &o);
            m_wezwanie->show();
            m_wezwanie->checkLiczyc->click();
            m_wezwanie->ED_Odsetki->setText(QStringLiteral("10"));
            return m_wezwanie->DBText5->text();
        }
        if (co == QLatin1String("drukujwezwanie")) {
            m_boxy.clear();
            m_wezwanie->btnDrukuj->click();
            const QString r =
                m_boxy.texts().isEmpty() ? QStringLiteral("wydrukowane") : QStringLiteral("odmowa");
            m_wezwanie.reset();
            return r;
        }
        if (co == QLatin1String("wplac")) {
            m_kasa->ED_Wplata->setText(arg);
            m_kasa->ED_WplataExit();
            m_kasa->btnZapisz->click();
            const QString r = m_kasa->isVisible() ? QStringLiteral("otwarte") : m_kasa->ED_Numer->text();
            m_kasa.reset();
            return r;
        }
        if (co == QLatin1String("nota")) {
            // The register's list read again first, as it is when the invoice is chosen there.
            for (k7::db::Table* t : {e.Faktury, e.Sprzedawcy, e.Kontrahenci, e.Numeracje})
                t->refresh();
            o.Uslugi().korekty->NowaNota(arg);
            TForm_Nota& n = Korekty(o).FormaNoty();
            if (!n.isVisible())
                return QStringLiteral("brak");
            n.DBMemo2->setPlainText(QStringLiteral("Było: ") + arg);
            n.DBMemo1->setPlainText(QStringLiteral("Jest: ") + arg);
            return n.edt_Nr_noty->text();
        }
        if (co == QLatin1String("noty")) {
            TTabFaktury& r = Zakladka<TTabFaktury>(o);
            r.pgcFaktury->setCurrentIndex(6);
            r.SpeedButton33->click();
            r.pgcFaktury->setCurrentIndex(0);
            r.pgcFaktury->setCurrentIndex(6);
            return {};
        }
        if (co == QLatin1String("zapisz")) {
            TForm_Nota& n = Korekty(o).FormaNoty();
            n.btnZapisz->click();
            return n.isVisible() ? QStringLiteral("otwarta") : QStringLiteral("zamknieta");
        }
        if (co == QLatin1String("zamknij")) {
            TForm_Nota& n = Korekty(o).FormaNoty();
            if (n.isVisible()) {
                m_boxy.answer(k7::MessageButton::No);
                n.btnZamknij->click();
            }
            return n.isVisible() ? QStringLiteral("otwarta") : QStringLiteral("zamknieta");
        }
        return QStringLiteral("nieznane");
    }

    const Opcje m_o;
    k7::ScriptedMessageService& m_boxy;
    std::unique_ptr<QSocketNotifier> m_wejscie;
    QByteArray m_bufor;
    std::unique_ptr<TForm_Wydanie> m_wydanie;
    std::unique_ptr<TDlg_Wezwanie> m_wezwanie;
    std::unique_ptr<TDlg_Kasa> m_kasa;
    int m_i = 0;
    int m_zapisane = 0, m_ponowienia = 0, m_kolizje = 0, m_bledy = 0;
    QElapsedTimer m_czas;
    qint64 m_czasZapisow = 0;
    qint64 m_czasSamychZapisow = 0; // inside btnZapiszClick only
    qint64 m_od = 0, m_do = 0;      // first save begun, last save ended (milliseconds since the epoch)
    QString m_numerZapisany;
};

Opcje czytajOpcje(const QStringList& a)
{
    Opcje o;
    for (int i = 1; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--n") && i + 1 < a.size())
            o.n = a[++i].toInt();
        else if (x == QLatin1String("--znak") && i + 1 < a.size())
            o.znak = a[++i];
        else if (x == QLatin1String("--linie") && i + 1 < a.size())
            o.linie = a[++i].toInt();
        else if (x == QLatin1String("--start") && i + 1 < a.size())
            o.start = a[++i];
        else if (x == QLatin1String("--przygotuj"))
            o.przygotuj = true;
        else if (x == QLatin1String("--edytuj"))
            o.edytuj = true;
        else if (x == QLatin1String("--polecenia"))
            o.polecenia = true;
        else if (x == QLatin1String("--wstrzymaj-przywracanie"))
            o.wstrzymajPrzywracanie = true;
        else if (x == QLatin1String("--pauza") && i + 1 < a.size()) {
            const QString p = a[++i];
            o.pauzy.insert(p.section(QLatin1Char(':'), 0, 0).toInt(), p.section(QLatin1Char(':'), 1));
        } else if (o.folder.isEmpty() && !x.startsWith(QLatin1String("--")))
            o.folder = x;
        else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(x));
            std::exit(2);
        }
    }
    if (o.folder.isEmpty()) {
        std::fprintf(stderr, "usage: stanowisko FOLDER [--n N] [--znak X] [--linie L] [--start FILE] "
                             "[--przygotuj] [--edytuj] [--pauza K:FILE]\n");
        std::exit(2);
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    k7::TerminationSignals::hold();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
    const Opcje opcje = czytajOpcje(QCoreApplication::arguments());
    k7::ScriptedMessageService boxy;
    k7::MessageService::install(&boxy);
    if (opcje.polecenia) {
        k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")}, QStringLiteral("Biuro"));
        // Each print is told with the goods it lists ("Towar N"), so that a test sees what was printed.
        k7::report::Report::setJobHook([](const k7::report::PrintedJob& job) {
            // A demand: the invoice and the figures its page states.
            if (job.documentName.startsWith(QStringLiteral("Wezwanie"))) {
                QStringList pola;
                for (const char* e :
                     {"DBNr_faktury", "qrdbtxtNETTO", "qrdbtxtBRUTTO1", "qrdbtxtPOZOSTALO", "KwotaOdsetek"})
                    pola << job.document->text(QLatin1String(e));
                wypisz(QStringLiteral("wydruk: ") + job.documentName + QStringLiteral(" | ") +
                       pola.join(QLatin1Char(';')));
                return true;
            }
            QStringList towary;
            const QString tekst = job.document->allText();
            for (auto m = QRegularExpression(QStringLiteral("Towar \\d+")).globalMatch(tekst); m.hasNext();)
                towary << m.next().captured();
            wypisz(QStringLiteral("wydruk: ") + job.documentName + QStringLiteral(" | ") +
                   towary.join(QStringLiteral(", ")));
            return true;
        });
    }

    qint64 przywrocone = 0;
    UstawPunktPrzywracania([&](qint64 wyslane) {
        przywrocone = wyslane;
        if (!opcje.wstrzymajPrzywracanie)
            return;
        wypisz(QStringLiteral("przywracanie"));
        for (;;)
            QThread::sleep(1);
    });
    TUruchomienie program;
    TZamykanieNaSygnaly sygnaly([&program] { return program.OknoGlowne(); });
    sygnaly.ZamykajNaSygnaly();
    const int kod = program.StartProgramu(opcje.folder);
    if (przywrocone > 0)
        wypisz(QStringLiteral("przywracanie wyslane=%1").arg(przywrocone));
    if (kod >= 0) {
        for (const QString& t : boxy.texts())
            wypisz(QStringLiteral("blad: ") + t);
        wypisz(QStringLiteral("koniec start=%1").arg(kod));
        return 3;
    }
    sygnaly.PrzejmijSygnaly();
    Stanowisko stanowisko(opcje, boxy);
    program.OknoGlowne()->show();
    for (const k7::MessageRecord& r : boxy.records())
        wypisz((r.kind == k7::MessageRecord::Kind::Notice ? QStringLiteral("uwaga: ")
                                                          : QStringLiteral("start: ")) +
               r.caption + QStringLiteral(": ") + r.text);
    boxy.clear();
    QTimer::singleShot(0, &stanowisko, [&stanowisko] { stanowisko.rusz(); });
    app.exec();
    program.KoniecProgramu();
    stanowisko.podsumuj();
    return stanowisko.bledy() == 0 ? 0 : 1;
}
