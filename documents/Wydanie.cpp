/*
 * Lets the user tick the lines of an invoice to hand out, prints their specification and records
 * them as issued in the shared database. When shown, the dialog notes the invoice in m_faktura and
 * copies its lines from WYST_POZYCJE in DB to POZYCJEWD in DB2, where WYDANO serves as the tick.
 * The grid displays that copy and writes ticks back to it, and marking reads the ticked lines from
 * there. Print and preview both mark the lines in DB first, then output, and take the marks back
 * when nothing came out.
 */
#include "documents/Wydanie.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisWTransakcji.h"
#include "documents/DrukDokumentow.h"
#include "documents/WydanieDruk.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "printouts/PlikPdf.h"
#include "shell/MainFaktury.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One list builds the SELECT, the INSERT and its placeholders in Kopiuj, so a column added here
// must exist in both WYST_POZYCJE and POZYCJEWD. LP and WYDANO must stay: the code finds lines by
// the first and keeps the tick in the second.
const QStringList KolumnyPozycji{
    QStringLiteral("NR_FAKTURY"), QStringLiteral("LP"),         QStringLiteral("NAZWA"),
    QStringLiteral("ILOSC"),      QStringLiteral("VAT"),        QStringLiteral("JM"),
    QStringLiteral("NETTO"),      QStringLiteral("NETTO_JEDN"), QStringLiteral("KWOTAVAT"),
    QStringLiteral("BRUTTO"),     QStringLiteral("PKWIU"),      QStringLiteral("KLASA"),
    QStringLiteral("RABATPR"),    QStringLiteral("WYDANO")};

} // namespace

// Only the widgets are made here; the invoice is read when the dialog is shown.
TForm_Wydanie::TForm_Wydanie(TForm_MainFaktury& okno, QWidget* owner) : QDialog(owner), m_okno(okno)
{
    Buduj();
}

// Defined here, where TQR_Wydanie is a complete type, because destroying m_raport needs its
// destructor.
TForm_Wydanie::~TForm_Wydanie() = default;

void TForm_Wydanie::Buduj()
{
    setWindowTitle(QStringLiteral("Wydanie towaru"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(641, 455);

    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Numer Faktury"), this));
    DB_Numer = new QLineEdit(this);
    DB_Numer->setReadOnly(true);
    gora->addWidget(DB_Numer);
    gora->addSpacing(12);
    gora->addWidget(new QLabel(QStringLiteral("Nabywca"), this));
    DB_Firma = new QLineEdit(this);
    DB_Firma->setReadOnly(true);
    gora->addWidget(DB_Firma, 1);
    uklad->addLayout(gora);

    auto* srodek = new QHBoxLayout;
    Label6 = new QLabel(QStringLiteral("Niektóre towary zostały już wydane"), this);
    QFont gruba = font();
    gruba.setBold(true);
    Label6->setFont(gruba);
    // The label and Panel1 stay hidden until FormShow has found that some lines of the invoice
    // were left out of the grid.
    Label6->hide();
    srodek->addWidget(Label6);
    srodek->addStretch();
    Panel1 = new QPushButton(QStringLiteral("Pokaż wszystkie towary"), this);
    Panel1->hide();
    pnZaznacz = new QPushButton(QStringLiteral("Zaznacz wszystkie"), this);
    pnOdznacz = new QPushButton(QStringLiteral("Odznacz wszystkie"), this);
    // QDialog presses an auto-default button on Enter. With that off, here and on the bottom row,
    // a stray Enter neither changes the ticks nor starts a print.
    for (QPushButton* b : {Panel1, pnZaznacz, pnOdznacz}) {
        b->setAutoDefault(false);
        srodek->addWidget(b);
    }
    uklad->addLayout(srodek);

    // The column order is relied on elsewhere: ZmianaZaznaczenia takes the line number from the
    // text of column 0 and the tick from column 3.
    DBCtrlGrid1 = new QTableWidget(0, 4, this);
    DBCtrlGrid1->setHorizontalHeaderLabels({QStringLiteral("Pozycja"), QStringLiteral("Nazwa towaru"),
                                            QStringLiteral("Ilość"), QStringLiteral("Wydaj")});
    DBCtrlGrid1->verticalHeader()->hide();
    DBCtrlGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCtrlGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBCtrlGrid1->setColumnWidth(0, 60);
    DBCtrlGrid1->setColumnWidth(2, 80);
    // Room for the check box and its word "Wydaj", which a fixed 60 pixels cut off.
    DBCtrlGrid1->setColumnWidth(3,
                                DBCtrlGrid1->fontMetrics().horizontalAdvance(QStringLiteral("Wydaj")) + 40);
    uklad->addWidget(DBCtrlGrid1, 1);

    auto* dol = new QHBoxLayout;
    btnPodglad = new QPushButton(QStringLiteral("Podgląd"), this);
    btnDrukuj = new QPushButton(QStringLiteral("Druk"), this);
    cbDrukowanie = new QComboBox(this);
    // These texts are compared literally in NapisKopii and btnDrukujClick, so a wording changed
    // here has to change there too. The first entry is the one FormShow selects.
    cbDrukowanie->addItems({QStringLiteral("Oryginał i kopia"), QStringLiteral("Oryginał / kopia"),
                            QStringLiteral("Oryginał"), QStringLiteral("Kopia"), QStringLiteral("Duplikat")});
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    for (QPushButton* b : {btnPodglad, btnDrukuj, btnAnuluj})
        b->setAutoDefault(false);
    dol->addWidget(btnPodglad);
    dol->addWidget(btnDrukuj);
    dol->addSpacing(12);
    dol->addWidget(new QLabel(QStringLiteral("Wydruk:"), this));
    dol->addWidget(cbDrukowanie);
    dol->addStretch();
    dol->addWidget(btnAnuluj);
    uklad->addLayout(dol);

    // Failures of switching, ticking and marking are shown and the dialog stays open.
    k7::onClick(Panel1, this, [this] { SpeedButton1Click(); });
    k7::onClick(pnZaznacz, this, [this] { pnZaznaczClick(); });
    k7::onClick(pnOdznacz, this, [this] { pnOdznaczClick(); });
    k7::onClick(btnPodglad, this, [this] { btnPodgladClick(); });
    k7::onClick(btnDrukuj, this, [this] { btnDrukujClick(); });
    k7::onClick(btnAnuluj, this, [this] { btnAnulujClick(); });
    // cellChanged also fires when the program fills the cells, not just on a user's click;
    // m_wypelnianie tells the two apart.
    connect(DBCtrlGrid1, &QTableWidget::cellChanged, this,
            k7::events::bind(DBCtrlGrid1, this, [this](int w, int k) { ZmianaZaznaczenia(w, k); }));
}

void TForm_Wydanie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the program's own show fills the dialog: the window manager's (the dialog restored from
    // minimised, the desktop switched back) would put back what it starts with over what was typed, and
    // take that for the work nothing is lost of.
    if (!event->spontaneous())
        FormShow();
}

// Reads the record the shared Faktury table stands on at the moment of the call. FormShow copies
// the number into m_faktura, and the later steps use that copy, so they keep to the same invoice
// even if the table moves on.
QString TForm_Wydanie::Numer() const
{
    return m_okno.Engine->Faktury->fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
}

// The order matters: the invoice is noted first, Kopiuj then fills the work table, the counts
// compare that table with the stored lines, and only then is everything ticked, since copying
// brings in WYDANO as stored.
void TForm_Wydanie::FormShow()
{
    try {
        TForm_Engine_FireBird& e = *m_okno.Engine;
        cbDrukowanie->setCurrentIndex(0);
        k7::db::Table& f = *e.Faktury;
        DB_Numer->setText(Numer());
        // Besides the number, the date, contractor and identity of the row are kept, and the whole
        // is handed to OznaczWydane and CofnijWydane to say which document is meant.
        m_faktura = {Numer(), f.fieldByName(QStringLiteral("DATA_WYST"))->asDate(),
                     f.fieldByName(QStringLiteral("ID_KONTRAHENTA"))->asString(), TozsamoscWiersza(f)};
        for (k7::db::Table* t : {e.Sprzedawcy, e.Kontrahenci})
            if (!t->isActive())
                t->open();
        // Both searches run before either result is tested, so a missing seller does not keep the
        // buyer from being looked up. A successful locate also positions the table, which is how
        // the next line finds the buyer's IDENT.
        const bool sprzedawca = e.Sprzedawcy->locate(
            QStringLiteral("IDENT"), f.fieldByName(QStringLiteral("ID_SPRZEDAWCY"))->asString());
        const bool nabywca = e.Kontrahenci->locate(
            QStringLiteral("IDENT"), f.fieldByName(QStringLiteral("ID_KONTRAHENTA"))->asString());
        DB_Firma->setText(e.Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString());
        if (!sprzedawca || !nabywca)
            k7::messageBox(QStringLiteral("Uwaga"),
                           QStringLiteral("Nie znaleziono kontrahenta lub sprzedawcy!"),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
        // The caption doubles as the mode of the list: "Pokaż wszystkie towary" means that issued
        // lines are hidden. SpeedButton1Click and Oznacz read it back, so it has to agree with the
        // argument given to Kopiuj.
        Panel1->setText(QStringLiteral("Pokaż wszystkie towary"));
        Kopiuj(false);
        const int wszystkich =
            e.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR"),
                              {{QStringLiteral("NR"), m_faktura.numer}})
                .toInt();
        const int skopiowanych = e.DB2->selectValue(QStringLiteral("SELECT COUNT(*) FROM POZYCJEWD")).toInt();
        // Fewer lines copied than stored means some were issued before. With 5 lines of which 2
        // are issued, 3 are copied and 3 < 5 shows the label and the button; an invoice without
        // lines gives 0 < 0 and shows neither.
        Label6->setVisible(skopiowanych < wszystkich);
        Panel1->setVisible(skopiowanych < wszystkich);
        Zaznacz(1);
        layout()->activate();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("FormShow()"), blad, false);
    }
    // Comes after the filling, so that the state remembered for the question in reject is the one
    // the user starts from, with all the listed lines ticked.
    m_praca.zapamietaj();
}

// Replaces the work copy with the invoice's lines as stored now: all of them, or only those not
// yet issued. Ticks made so far are lost, because WYDANO arrives with its stored value; callers
// that want other ticks set them afterwards.
void TForm_Wydanie::Kopiuj(bool wszystkie)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    // The lines are read from the shared database and ticked in this desk's work database, where no other
    // desk's dialog empties or ticks them.
    QString sql = QStringLiteral("SELECT %1 FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR")
                      .arg(KolumnyPozycji.join(QStringLiteral(", ")));
    // In SQL a comparison with NULL is not true, so lines whose WYDANO was never set need the
    // separate IS NULL test; without it they would be missing from the list.
    if (!wszystkie)
        sql += QStringLiteral(" AND (WYDANO IS NULL OR WYDANO <> 1)");
    sql += QStringLiteral(" ORDER BY LP");
    QStringList znaczniki;
    // Each placeholder bears its column's name, so the map filled below, keyed by column, can be
    // passed to the INSERT as it is.
    for (const QString& k : KolumnyPozycji)
        znaczniki << QLatin1Char(':') + k;
    const QString wstaw =
        QStringLiteral("INSERT INTO POZYCJEWD (%1) VALUES (%2)")
            .arg(KolumnyPozycji.join(QStringLiteral(", ")), znaczniki.join(QStringLiteral(", ")));
    QList<QVariantMap> linie;
    // Rebuilt with each read. When issued lines are filtered out it stays empty; when all are read
    // it collects the LP of each line stored with WYDANO = 1, and DoDruku uses it to tell a
    // reprint from a new issue.
    m_wydaneWczesniej.clear();
    {
        k7::db::Query q(e.DB);
        q.setSql(sql);
        q.paramByName(QStringLiteral("NR"))->setAsString(m_faktura.numer);
        q.open();
        for (; !q.eof(); q.next()) {
            QVariantMap w;
            for (const QString& k : KolumnyPozycji)
                w.insert(k, q.fieldByName(k)->value());
            if (q.fieldByName(QStringLiteral("WYDANO"))->asInteger() == 1)
                m_wydaneWczesniej << q.fieldByName(QStringLiteral("LP"))->asInteger();
            linie << w;
        }
    }
    // The lines are already in memory here, so a read that throws never gets as far as emptying
    // the work table. The delete and the inserts share one transaction, and the grid is filled
    // only after the commit.
    k7::db::TransactionGuard t(*e.DB2);
    e.DB2->execSql(QStringLiteral("DELETE FROM POZYCJEWD"));
    for (const QVariantMap& w : linie)
        e.DB2->execute(wstaw, w);
    t.commit();
    Pokaz();
}

// Sets the tick of each line in the work table, including already issued ones when they are
// listed. Only DB2 is touched; nothing counts as issued in the shared database until Oznacz.
void TForm_Wydanie::Zaznacz(int wartosc)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    e.DB2->execSql(QStringLiteral("UPDATE POZYCJEWD SET WYDANO = :W"), {{QStringLiteral("W"), wartosc}});
    Pokaz();
}

// Rebuilds the grid from POZYCJEWD. It has to be called after SQL that changes the ticks, since
// the open table and the cells do not follow such statements by themselves.
void TForm_Wydanie::Pokaz()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    k7::db::Table& p = *e.pozycjeWD;
    if (p.isActive())
        p.close();
    p.setIndexFieldNames(QStringLiteral("LP"));
    p.open();
    // Setting items emits cellChanged. Without this flag each filled cell of column 3 would send
    // its tick back to the database and refresh the table the loop is walking through.
    m_wypelnianie = true;
    // Going through zero rows discards the old items, so no cell or tick of the previous list
    // survives.
    DBCtrlGrid1->setRowCount(0);
    DBCtrlGrid1->setRowCount(p.recordCount());
    int w = 0;
    for (p.first(); !p.eof(); p.next(), ++w) {
        auto tekst = [](const QString& t) {
            auto* i = new QTableWidgetItem(t);
            i->setFlags(Qt::ItemIsEnabled);
            return i;
        };
        DBCtrlGrid1->setItem(w, 0, tekst(p.fieldByName(QStringLiteral("LP"))->asString()));
        DBCtrlGrid1->setItem(w, 1, tekst(p.fieldByName(QStringLiteral("NAZWA"))->asString()));
        DBCtrlGrid1->setItem(w, 2, tekst(p.fieldByName(QStringLiteral("ILOSC"))->displayText()));
        auto* wydaj = new QTableWidgetItem(QStringLiteral("Wydaj"));
        wydaj->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        wydaj->setCheckState(p.fieldByName(QStringLiteral("WYDANO"))->asInteger() == 1 ? Qt::Checked
                                                                                       : Qt::Unchecked);
        DBCtrlGrid1->setItem(w, 3, wydaj);
    }
    p.first();
    m_wypelnianie = false;
    DBCtrlGrid1->setVisible(p.recordCount() > 0);
}

void TForm_Wydanie::ZmianaZaznaczenia(int wiersz, int kolumna)
{
    if (m_wypelnianie || kolumna != 3)
        return;
    const int lp = DBCtrlGrid1->item(wiersz, 0)->text().toInt();
    const int wydano = DBCtrlGrid1->item(wiersz, 3)->checkState() == Qt::Checked ? 1 : 0;
    TForm_Engine_FireBird& e = *m_okno.Engine;
    e.DB2->execSql(QStringLiteral("UPDATE POZYCJEWD SET WYDANO = :W WHERE LP = :LP"),
                   {{QStringLiteral("W"), wydano}, {QStringLiteral("LP"), lp}});
    e.pozycjeWD->refresh();
}

// Switches between all lines and those not yet issued. Either way the lines are read afresh, so
// the ticks become the stored WYDANO: issued lines appear ticked and the others unticked.
void TForm_Wydanie::SpeedButton1Click()
{
    if (Panel1->text().toLower().contains(QStringLiteral("pokaż"))) {
        Panel1->setText(QStringLiteral("Ukryj wydane towary"));
        Kopiuj(true);
    } else {
        Panel1->setText(QStringLiteral("Pokaż wszystkie towary"));
        Kopiuj(false);
    }
}

void TForm_Wydanie::pnZaznaczClick()
{
    Zaznacz(1);
}

void TForm_Wydanie::pnOdznaczClick()
{
    Zaznacz(0);
}

// Turns the chosen entry into the caption of the first copy. "Oryginał / kopia" is one printout
// with both words and is kept; "Oryginał i kopia" means two printouts, so it gives "Oryginał" here
// and btnDrukujClick adds the second.
QString TForm_Wydanie::NapisKopii(const QString& wpis)
{
    if (wpis == QStringLiteral("Oryginał / kopia") || wpis == QLatin1String("Kopia") ||
        wpis == QLatin1String("Duplikat"))
        return wpis;
    return QStringLiteral("Oryginał");
}

// Takes the ticked lines from the work table in LP order. The last value of each says whether the
// line is to be newly issued: with 1, 2 and 3 ticked and 2 in m_wydaneWczesniej, the values are
// true, false, true.
QList<LiniaWydania> TForm_Wydanie::DoDruku() const
{
    QList<LiniaWydania> linie;
    k7::db::Query q(m_okno.Engine->DB2);
    q.setSql(QStringLiteral("SELECT LP, NAZWA, ILOSC FROM POZYCJEWD WHERE WYDANO = 1 ORDER BY LP"));
    q.open();
    // A line that was issued already when the dialog read it is printed again, not issued again.
    for (; !q.eof(); q.next()) {
        const int lp = q.field(0)->asInteger();
        linie.append({lp, q.field(1)->asString(), q.field(2)->asFloat(), !m_wydaneWczesniej.contains(lp)});
    }
    return linie;
}

// Marks the ticked lines as issued in the shared database and reports how it went. Oznaczono lets
// the output go on; Odmowa means that the work table was changed to match the refusal; Blad means
// another failure, with the ticks untouched. The user has already been told in the last two cases,
// so callers just stop.
TForm_Wydanie::Oznaczenie TForm_Wydanie::Oznacz(QMap<int, QVariant>& oznaczone)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    // Cleared first so that the map never holds marks of an earlier output from the same preview,
    // which a later Cofnij would otherwise take back.
    oznaczone.clear();
    const QList<LiniaWydania> linie = DoDruku();
    // With nothing ticked there is nothing to store, and the result still lets the output proceed,
    // with an empty map for Cofnij.
    if (linie.isEmpty())
        return Oznaczenie::Oznaczono;
    try {
        oznaczone = OznaczWydane(*e.DB, m_faktura, linie);
        return Oznaczenie::Oznaczono;
    } catch (const WydaneGdzieIndziej& odmowa) {
        // Those lines are unticked here; the rest stay ticked for another print.
        for (int lp : odmowa.linie)
            e.DB2->execSql(QStringLiteral("UPDATE POZYCJEWD SET WYDANO = 0 WHERE LP = :LP"),
                           {{QStringLiteral("LP"), lp}});
        Pokaz();
        k7::messageBox(QStringLiteral("Uwaga"), odmowa.tekst, k7::MessageIcon::Warning,
                       k7::MessageButton::Ok);
        return Oznaczenie::Odmowa;
    } catch (const ZmienioneLinieWydania& odmowa) {
        // The lines as stored now; the ticks of lines that stand as they were read stay, the changed ones are
        // the user's to tick again.
        QList<int> zaznaczone;
        // Collected before Kopiuj overwrites the ticks. With 1, 2 and 3 ticked and 2 refused, 1
        // and 3 are kept for ticking again.
        for (const LiniaWydania& l : linie)
            if (!odmowa.linie.contains(l.lp))
                zaznaczone << l.lp;
        try {
            // The caption of Panel1 tells which list is on display, so the same kind is read
            // again. Kopiuj brings back stored WYDANO values, hence the reset to 0 before the kept
            // lines are ticked; a line no longer listed simply matches no row.
            Kopiuj(Panel1->text() != QStringLiteral("Pokaż wszystkie towary"));
            e.DB2->execSql(QStringLiteral("UPDATE POZYCJEWD SET WYDANO = 0"));
            for (int lp : zaznaczone)
                e.DB2->execSql(QStringLiteral("UPDATE POZYCJEWD SET WYDANO = 1 WHERE LP = :LP"),
                               {{QStringLiteral("LP"), lp}});
            Pokaz();
        } catch (const std::exception& x) {
            ObslugaWyjatku(this, QStringLiteral("Oznacz()"), x, false);
        }
        k7::messageBox(QStringLiteral("Uwaga"), odmowa.tekst, k7::MessageIcon::Warning,
                       k7::MessageButton::Ok);
        return Oznaczenie::Odmowa;
    } catch (const std::exception& x) {
        // The ticks stay in the dialog for the next try.
        ObslugaWyjatku(this, QStringLiteral("btnDrukujClick()"), x, true);
    }
    return Oznaczenie::Blad;
}

// Takes back the marks set by Oznacz after an output that failed. True means that the caller may
// show `tekst`, to which a refusal adds its reason; false means that another error has already
// been shown and the caller should add nothing.
bool TForm_Wydanie::Cofnij(const QMap<int, QVariant>& oznaczone, QString& tekst)
{
    try {
        CofnijWydane(*m_okno.Engine->DB, m_faktura, oznaczone);
        return true;
    } catch (const std::exception& x) {
        // They stay issued by this dialog: the next print prints them again without marking them.
        for (auto it = oznaczone.cbegin(); it != oznaczone.cend(); ++it)
            m_wydaneWczesniej << it.key();
        const auto* odmowa = dynamic_cast<const OdmowaZapisu*>(&x);
        if (!odmowa) {
            ObslugaWyjatku(this, QStringLiteral("btnDrukujClick()"), x, true);
            return false;
        }
        tekst += QLatin1Char('\n') + odmowa->tekst;
        return true;
    }
}

void TForm_Wydanie::btnPodgladClick()
{
    // What leaves through the preview (printed, a PDF, another file) marks its lines as a print does: the
    // lines are marked before it goes out and given back when it did not; once gone out they count as issued
    // by this dialog, and the dialog closes with the preview.
    bool wydano = false;
    bool nieaktualny = false; // a refusal read the lines again: the preview's pages are no longer theirs
    QMap<int, QVariant> oznaczone;
    try {
        m_raport = std::make_unique<TQR_Wydanie>(*m_okno.Engine);
        m_raport->Wczytaj(m_faktura.numer, m_faktura.dataWystawienia);
        m_raport->TypDokumentu.setCaption(NapisKopii(cbDrukowanie->currentText()));
        m_raport->QuickRep1.setReportTitle(QStringLiteral("Wydanie towaru do faktury nr ") + m_faktura.numer +
                                           QLatin1Char(' ') + NapisKopii(cbDrukowanie->currentText()));
        // The first callback runs before an output and may stop it, the second learns whether it
        // went out. Both refer to local variables of this method, so they must not be called once
        // it has returned.
        m_raport->QuickRep1.setPreviewOutput(
            [&] {
                if (nieaktualny) {
                    k7::messageBox(
                        QStringLiteral("Uwaga"),
                        QStringLiteral("Pozycje faktury zostały odczytane ponownie. Zamknij podgląd i "
                                       "otwórz go jeszcze raz."),
                        k7::MessageIcon::Warning, k7::MessageButton::Ok);
                    return false;
                }
                // A failure (a lock waited for too long) read nothing again: the pages still hold and the
                // next output may try once more.
                const Oznaczenie o = Oznacz(oznaczone);
                if (o == Oznaczenie::Odmowa)
                    nieaktualny = true;
                return o == Oznaczenie::Oznaczono;
            },
            [&](bool wyszlo) {
                // Lines that went out join m_wydaneWczesniej, so a second output from the same
                // preview prints them without marking them again. `wydano` is never set back, so a
                // later failed output does not undo the closing of the dialog.
                if (wyszlo) {
                    wydano = true;
                    for (auto it = oznaczone.cbegin(); it != oznaczone.cend(); ++it)
                        m_wydaneWczesniej << it.key();
                    return;
                }
                QString tekst = QStringLiteral(
                    "Specyfikacja nie została wydrukowana; towary nie zostały oznaczone jako wydane.");
                // If nothing was marked, for example when all the lines were reprints, there is
                // nothing to report as given back and no message appears.
                if (Cofnij(oznaczone, tekst) && !oznaczone.isEmpty())
                    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning,
                                   k7::MessageButton::Ok);
            });
        druk::Podglad(m_raport->QuickRep1, &m_okno);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(this, QStringLiteral("btnPodgladClick()"), blad, false);
    }
    m_raport.reset();
    if (wydano)
        accept();
}

void TForm_Wydanie::btnDrukujClick()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const QString nr = m_faktura.numer;
    const QString drukarka = m_okno.UstawieniaWydrukow().drukarka;
    const QString wpis = cbDrukowanie->currentText();
    const QString napis = NapisKopii(wpis);
    const QString tytul = QStringLiteral("Wydanie towaru do faktury nr ") + nr;
    // Each pair holds the caption and the title of one printout. For invoice 12 "Oryginał i kopia"
    // gives two, with titles ending in "12 Oryginał" and "12 Kopia"; the other choices give one.
    QList<std::pair<QString, QString>> kopie{{napis, tytul + QLatin1Char(' ') + napis}};
    if (wpis == QStringLiteral("Oryginał i kopia"))
        kopie.push_back({QStringLiteral("Kopia"), tytul + QStringLiteral(" Kopia")});
    // The file is asked for before anything is marked: a dialog the user cancels leaves all as it was.
    QString plik;
    if (k7::Printers::isPdf(drukarka)) {
        plik = WybierzPlikPdf(kopie.first().second);
        if (plik.isEmpty())
            return;
    }

    // The lines are marked issued first and only then printed, so that of two desks issuing one line the
    // one whose mark is stored prints it and the other is told, printing nothing; and a line another save
    // changed meanwhile is neither printed nor marked.
    QMap<int, QVariant> oznaczone;
    if (Oznacz(oznaczone) != Oznaczenie::Oznaczono)
        return;

    // A print that fails before its first copy gives the lines back what they held; a failed second copy
    // leaves the issue stored and says so.
    bool wydrukowano = false;
    QString blad;
    try {
        m_raport = std::make_unique<TQR_Wydanie>(e);
        m_raport->Wczytaj(m_faktura.numer, m_faktura.dataWystawienia);
        m_raport->QuickRep1.setPrinterName(drukarka);
        const auto drukuj = [this, &kopie](int i) {
            m_raport->TypDokumentu.setCaption(kopie[i].first);
            m_raport->QuickRep1.setReportTitle(kopie[i].second);
            m_raport->QuickRep1.print();
        };
        // In a PDF all copies go into one file, so success is noted only when the whole file is
        // done and a failure in either copy counts as nothing printed. On a printer it is noted
        // after each copy, so a failure in the second still leaves the first as printed.
        if (!plik.isEmpty()) {
            DrukujDoPlikuPdf(m_raport->QuickRep1, plik, kopie.first().second, [&] {
                for (int i = 0; i < kopie.size(); ++i)
                    drukuj(i);
            });
            wydrukowano = true;
        } else {
            for (int i = 0; i < kopie.size(); ++i) {
                drukuj(i);
                wydrukowano = true;
            }
        }
    } catch (const std::exception& x) {
        blad = OpisBledu(x);
    }
    m_raport.reset();

    // `wydrukowano` and `blad` together give three outcomes: nothing printed, where the marks are
    // taken back and the dialog stays open; a first copy without the second, where the error is
    // shown and the dialog closes; and full success, where it just closes.
    if (!wydrukowano) {
        QString tekst =
            QStringLiteral(
                "Specyfikacja nie została wydrukowana; towary nie zostały oznaczone jako wydane.\n") +
            blad;
        if (!Cofnij(oznaczone, tekst))
            return;
        k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    if (!blad.isEmpty())
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Nie wydrukowano kopii specyfikacji: ") + blad,
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
    accept();
}

void TForm_Wydanie::btnAnulujClick()
{
    reject();
}

// QDialog also routes Esc and the window's close button through reject, so the check here covers
// those as well as Anuluj. A finished print closes with accept and is not asked about.
void TForm_Wydanie::reject()
{
    // The issue is stored by its print: the lines chosen are dropped or kept.
    if (m_praca.moznaZamknac({}))
        QDialog::reject();
}
