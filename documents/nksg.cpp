/*
 * Edits one accounting note, completes its text from earlier notes, and saves, previews or prints
 * it. The window keeps a single dialog: the constructor builds it and reads the completion list,
 * while each showing runs FormShow, which empties the text and amounts and proposes a number. Keys
 * and drags reach the dialog through eventFilter, which drives the completion, the side panel of
 * stored texts and Esc. A save writes the note and its counter in one call and sets m_zapisana,
 * which reject and a second save consult. Every way of closing ends in done, where the panel state
 * is stored once per showing.
 */
#include "documents/nksg.h"

#include "common/Util.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaNot.h"
#include "data/RepozytoriumDokumentow.h"
#include "documents/nksg_rep.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// The panel's fixed width, and also the amount by which the dialog narrows or widens when the
// panel is hidden or shown.
constexpr int SzerokoscPanelu = 325;
constexpr int DlugoscIdentu = 30; // WYSTAWCA, ODBIORCA and NR_NK of NOTYKSG
// btnSaveClick cuts the note's text to this many characters before storing it.
constexpr int DlugoscTresci = 1000;

void uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// An amount box as the stored value: empty is NULL, anything else a number; one that is no number is
// refused by name and gives nothing.
std::optional<QVariant> kwota(QLineEdit* pole, const QString& etykieta)
{
    // A filled optional holding a null QVariant: callers test the optional for a refusal, so an
    // empty box passes that test and goes on as NULL.
    if (pole->text().trimmed().isEmpty())
        return QVariant();
    double v = 0;
    if (!k7::readNumber(pole, etykieta, v))
        return std::nullopt;
    return QVariant(v);
}

} // namespace

// Tells whether releasing this key may offer a completion. Space, Backspace, Delete and the digits
// of the main block do not, so a user who deletes the offered ending does not get it back at once.
bool KlawiszUzupelnia(int k, Qt::KeyboardModifiers m)
{
    // Keypad keys are settled here alone: digits and signs count, while keypad Enter does not and
    // never reaches the tests below.
    if (m & Qt::KeypadModifier)
        return (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Asterisk || k == Qt::Key_Plus ||
               k == Qt::Key_Minus || k == Qt::Key_Period || k == Qt::Key_Comma || k == Qt::Key_Slash;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return true;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        return true;
    switch (k) {
    // The punctuation keys of the main block, shifted or not.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
    case Qt::Key_Equal:
    case Qt::Key_Plus:
    case Qt::Key_Comma:
    case Qt::Key_Less:
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
    case Qt::Key_Period:
    case Qt::Key_Greater:
    case Qt::Key_Slash:
    case Qt::Key_Question:
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return true;
    default:
        // Leads to the last test, for letters beyond ASCII. Qt numbers its special keys, such as
        // arrows and Enter, from Key_Escape upwards, hence the upper bound there.
        break;
    }
    // Letters outside ASCII (ą, ż ... typed with AltGr) come as their own code points.
    return k >= 0xC0 && k < Qt::Key_Escape && QChar::isLetter(char32_t(k));
}

// Finds the first candidate that begins with the typed text, ignoring case, and returns the full
// text with the range of the added ending, which DBMemo1KeyUp selects.
std::optional<Uzupelnienie> Uzupelnij(const QString& tekst, const QStringList& kandydaci)
{
    if (tekst.isEmpty())
        return std::nullopt;
    for (const QString& k : kandydaci) {
        if (!k.startsWith(tekst, Qt::CaseInsensitive))
            continue;
        // The first match decides, even when it adds nothing: a text typed to its end gets no
        // offer from a longer candidate further down the list.
        if (k.size() <= tekst.size())
            return std::nullopt;
        // The typed letters keep their case and only the ending is taken over: "Od" with the
        // candidate "odsetki" gives "Odsetki", start 2, length 5.
        const int reszta = int(k.size() - tekst.size());
        return Uzupelnienie{tekst + k.right(reszta), int(tekst.size()), reszta};
    }
    return std::nullopt;
}

// Collects texts from the last row backwards, so Uzupelnij tries the texts nearest the end of the
// table first. Texts differing only in case count as one, and the table is put back on the row it
// stood on.
QStringList OstatnieTresci(k7::db::DataSet& noty, int ile)
{
    QStringList lista;
    if (!noty.isActive() || noty.isEmpty())
        return lista;
    const k7::db::Bookmark byl = noty.bookmark();
    noty.last();
    // ile limits the rows visited, not the texts found: 50 rows with one repeated text give a list
    // of one.
    for (int i = 0; i < ile; ++i) {
        const QString t = noty.fieldByName(QStringLiteral("TRESC"))->asString();
        if (!lista.contains(t, Qt::CaseInsensitive))
            lista << t;
        // The first row ends the walk after its text has been taken; a table of three rows is read
        // three times whatever ile says.
        if (noty.bof() || noty.recNo() <= 1)
            break;
        noty.prior();
    }
    // The table is shared through the engine, so its other users must find it on the same row as
    // before.
    if (!byl.isNull() && noty.bookmarkValid(byl))
        noty.gotoBookmark(byl);
    return lista;
}

Tnotaksg::Tnotaksg(TForm_MainFaktury* okno) : QDialog(okno), m_okno(okno)
{
    setWindowTitle(QStringLiteral("Nota Księgowa"));
    setModal(true);

    auto* glowny = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    glowny->addLayout(lewa, 1);

    auto* naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Numer"), this));
    ed_nr = new QLineEdit(this);
    ed_nr->setMaxLength(DlugoscIdentu);
    naglowek->addWidget(ed_nr, 1);
    naglowek->addSpacing(12);
    naglowek->addWidget(new QLabel(QStringLiteral("Data"), this));
    cb_data = new k7::DateEdit(this);
    cb_data->setCalendarPopup(true);
    cb_data->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    cb_data->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    naglowek->addWidget(cb_data, 1);
    sbShowNotes = new QToolButton(this);
    sbShowNotes->setText(QStringLiteral("<<"));
    sbShowNotes->setToolTip(QStringLiteral("Ukryj noty"));
    naglowek->addWidget(sbShowNotes);
    lewa->addLayout(naglowek);

    auto* strony = new QHBoxLayout;
    GroupBox1 = new QGroupBox(QStringLiteral(" Wystawca "), this);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setEditable(true);
    (new QVBoxLayout(GroupBox1))->addWidget(ComboBox1);
    GroupBox2 = new QGroupBox(QStringLiteral(" Odbiorca "), this);
    ComboBox2 = new QComboBox(GroupBox2);
    ComboBox2->setEditable(true);
    (new QVBoxLayout(GroupBox2))->addWidget(ComboBox2);
    for (QComboBox* c : {ComboBox1, ComboBox2}) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(18);
    }
    strony->addWidget(GroupBox1);
    strony->addWidget(GroupBox2);
    lewa->addLayout(strony);

    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setMinimumSize(440, 220);
    DBMemo1->setAcceptDrops(true);
    lewa->addWidget(DBMemo1, 1);

    auto* kwoty = new QHBoxLayout;
    kwoty->addWidget(new QLabel(QStringLiteral("Obciąża:"), this));
    ed_obciaza = new QLineEdit(this);
    kwoty->addWidget(ed_obciaza);
    kwoty->addSpacing(12);
    kwoty->addWidget(new QLabel(QStringLiteral("Uznaje:"), this));
    ed_uznaje = new QLineEdit(this);
    kwoty->addWidget(ed_uznaje);
    for (QLineEdit* e : {ed_obciaza, ed_uznaje})
        e->setAlignment(Qt::AlignRight);
    lewa->addLayout(kwoty);

    auto* przyciski = new QHBoxLayout;
    btnPodglad = new QPushButton(QStringLiteral("Podgląd"), this);
    btnDrukuj = new QPushButton(QStringLiteral("Druk"), this);
    btnZamknij = new QPushButton(QStringLiteral("Anuluj"), this);
    btnSave = new QPushButton(QStringLiteral("Zapisz"), this);
    przyciski->addWidget(btnPodglad);
    przyciski->addWidget(btnDrukuj);
    przyciski->addStretch();
    przyciski->addWidget(btnZamknij);
    przyciski->addWidget(btnSave);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a field could
    // then press one of these.
    for (QPushButton* b : {btnPodglad, btnDrukuj, btnZamknij, btnSave})
        b->setAutoDefault(false);
    lewa->addLayout(przyciski);

    GroupBox3 = new QGroupBox(QStringLiteral("Dostępne noty"), this);
    GroupBox3->setFixedWidth(SzerokoscPanelu);
    auto* panel = new QVBoxLayout(GroupBox3);
    DBCtrlGrid1 = new QListWidget(GroupBox3);
    DBCtrlGrid1->setWordWrap(true);
    DBCtrlGrid1->setUniformItemSizes(true);
    DBCtrlGrid1->setDragEnabled(true);
    DBCtrlGrid1->setDragDropMode(QAbstractItemView::DragOnly);
    DBCtrlGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    DBCtrlGrid1->setAlternatingRowColors(true);
    panel->addWidget(DBCtrlGrid1, 1);
    sbWstawTresc = new QPushButton(QStringLiteral("Wstaw treść noty"), GroupBox3);
    sbWstawTresc->setAutoDefault(false);
    panel->addWidget(sbWstawTresc);
    glowny->addWidget(GroupBox3);

    // Owned by the dialog through a plain pointer and freed in the destructor.
    Table_TrescNoty = new k7::db::Query(okno->Engine->DB);

    k7::onClick(btnSave, this, &Tnotaksg::btnSaveClick);
    k7::onClick(btnZamknij, this, &Tnotaksg::btnZamknijClick);
    k7::onClick(sbShowNotes, this, &Tnotaksg::sbShowNotesClick);
    k7::onClick(sbWstawTresc, this, &Tnotaksg::sbWstawTrescClick);
    k7::onClick(btnPodglad, this, &Tnotaksg::btnPodgladClick);
    k7::onClick(btnDrukuj, this, &Tnotaksg::btnDrukujClick);
    k7::onChange(ComboBox2, this, &Tnotaksg::ComboBox2Change);
    connect(DBCtrlGrid1, &QListWidget::itemDoubleClicked, this,
            k7::events::bind(DBCtrlGrid1, this, [this] { WstawZapisanaTresc(); }));

    // The memo and its viewport both need the filter: keys arrive at the memo itself, drags and
    // drops at the viewport.
    DBMemo1->installEventFilter(this);
    DBMemo1->viewport()->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{ed_nr, cb_data, ComboBox1, ComboBox2, ed_uznaje,
                                                      ed_obciaza, DBCtrlGrid1})
        w->installEventFilter(this);
    // The line edit inside an editable combo box is an object of its own, and a filter on the box
    // does not see the events sent to it.
    for (QComboBox* c : {ComboBox1, ComboBox2})
        c->lineEdit()->installEventFilter(this);

    // Runs after all widgets exist, since it sets the date and may hide the panel.
    FormCreate(this);
}

Tnotaksg::~Tnotaksg()
{
    delete Table_TrescNoty;
}

// The dialog is created as a child of the window, so the next call finds it among the direct
// children and the window frees it. Callers must not delete it.
Tnotaksg& NotaKsiegowaOkna(TForm_MainFaktury& okno)
{
    auto* n = okno.findChild<Tnotaksg*>(QString(), Qt::FindDirectChildrenOnly);
    return n ? *n : *new Tnotaksg(&okno);
}

void Tnotaksg::FormCreate(QObject*)
{
    cb_data->setDate(QDate::currentDate());
    k7::db::Table& noty = *m_okno->Engine->Noty_KSG;
    if (!noty.isActive())
        noty.open();
    // Read once for the dialog's life; later notes join the list in btnSaveClick.
    ostatnie_tresci = OstatnieTresci(noty, 50);
    bool podpowiedzi = false;
    try {
        podpowiedzi = k7::IniFile(PlikUstawien())
                          .readBool(QStringLiteral("NotyKsiegowe"), QStringLiteral("Podpowiedzi"), false);
    } catch (...) {
    }
    // The panel is built visible, so only the "off" setting, which is also the default, needs
    // action. The dialog is not shown yet, so UkryjPanel does not resize it.
    if (!podpowiedzi)
        UkryjPanel();
}

void Tnotaksg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would wipe the note being typed.
    if (!event->spontaneous())
        FormShow(this);
}

void Tnotaksg::FormShow(QObject*)
{
    // The dialog is reused, so the flag left by the previous closing must be lowered, or done
    // would skip FormClose this time.
    m_zamkniety = false;
    nowa_nota = false;
    Table_TrescNoty->close();
    // The inner query removes repeated texts, leaving the outer one free to sort by LOWER(TRESC),
    // which is not a selected column. It is run at each showing, so the panel also lists notes
    // stored since the last one.
    Table_TrescNoty->setSql(
        QStringLiteral("SELECT TRESC FROM (SELECT DISTINCT TRESC FROM NOTYKSG) ORDER BY LOWER(TRESC)"));
    Table_TrescNoty->open();
    DBCtrlGrid1->clear();
    for (Table_TrescNoty->first(); !Table_TrescNoty->eof(); Table_TrescNoty->next()) {
        auto* w = new QListWidgetItem(Table_TrescNoty->fieldByName(QStringLiteral("TRESC"))->asString());
        w->setSizeHint(QSize(0, 64));
        DBCtrlGrid1->addItem(w);
    }
    if (DBCtrlGrid1->count() > 0)
        DBCtrlGrid1->setCurrentRow(0);

    m_okno->Uslugi().edytor->WczytajKontrahentow(ComboBox2);
    m_okno->Uslugi().edytor->WczytajSprzedawcow(ComboBox1);
    ComboBox1->setEditText(m_okno->Uslugi().edytor->Sprzedawca());

    DBMemo1->clear();
    const k7::db::Table& n = *m_okno->Engine->Numeracje;
    // Without an open table, the field or a current row, the number falls back to 0 instead of
    // failing.
    const k7::db::Field* licznik = n.isActive() ? n.findField(QStringLiteral("NR_NK")) : nullptr;
    const int nr = licznik && n.recNo() > 0 ? licznik->asInteger() : 0;
    // A counter of 17 and a date in 2024 give "17/2024". The user may overwrite it, and the save
    // takes whatever the box then holds.
    ed_nr->setText(QStringLiteral("%1/%2").arg(nr).arg(cb_data->date().year()));
    ed_uznaje->setText(QStringLiteral("0,00"));
    ed_obciaza->setText(QStringLiteral("0,00"));
    DBMemo1->setFocus();
    m_zapisana = false;
    // Comes after all fields have their starting values, so that these are not taken for the
    // user's own changes.
    m_praca.zapamietaj();
}

void Tnotaksg::btnSaveClick(QObject*)
{
    // A date still being typed is taken, or refused by name, before any date is read.
    if (!k7::acceptTypedDates(this))
        return;
    // Stored already (its lists could not be read again): the note is not stored a second time.
    if (m_zapisana) {
        accept();
        return;
    }
    const QString wystawca = ComboBox1->currentText();
    const QString odbiorca = ComboBox2->currentText();
    // A cut ident would name nobody, and the note could never be printed from the archive again.
    if (wystawca.size() > DlugoscIdentu || odbiorca.size() > DlugoscIdentu) {
        uwaga(QStringLiteral("Identyfikator wystawcy lub odbiorcy ma więcej niż %1 znaków, a tyle mieści "
                             "nota. Nota nie została zapisana.")
                  .arg(DlugoscIdentu));
        return;
    }
    // Both amounts are read before anything is written, so a refused one leaves the database
    // untouched and the dialog open.
    const std::optional<QVariant> czytaneUznaje = kwota(ed_uznaje, QStringLiteral("Uznaje"));
    if (!czytaneUznaje)
        return;
    const std::optional<QVariant> czytaneObciaza = kwota(ed_obciaza, QStringLiteral("Obciąża"));
    if (!czytaneObciaza)
        return;
    const QVariant uznaje = *czytaneUznaje, obciaza = *czytaneObciaza;
    const QString tresc = DBMemo1->toPlainText().left(DlugoscTresci);

    TForm_Engine_FireBird& e = *m_okno->Engine;
    const QString numer = ed_nr->text().left(DlugoscIdentu);
    k7::db::Table& numeracje = *e.Numeracje;
    // Identifies the counter row that goes with the note; it stays null when the table is closed
    // or has no current row.
    const QVariant idNumeracji = numeracje.isActive() && numeracje.recNo() > 0
                                     ? numeracje.fieldByName(QStringLiteral("ID_NUMERACJI"))->value()
                                     : QVariant();
    // The note and its counter together: a failure stores neither. Another desk's save is waited for no
    // longer than the lock timeout; the dialog then keeps what was typed.
    try {
        // Only a refused save is handled here. Any other exception leaves the method with
        // m_zapisana still false, so the note counts as not stored.
        ZapiszNoteKsiegowa(*e.DB, {numer, cb_data->date(), wystawca, odbiorca, uznaje, obciaza, tresc, idNumeracji});
    } catch (const OdmowaZapisu& odmowa) {
        uwaga(odmowa.tekst);
        return;
    }
    // Set as soon as the note is stored and before the lists are read again: a failure there must
    // not let a second press store the note twice.
    m_zapisana = true;
    m_praca.zapamietaj();
    // Makes the new text available for completion without reading the table again. It goes to the
    // end, so older matches are tried before it.
    if (!ostatnie_tresci.contains(tresc, Qt::CaseInsensitive))
        ostatnie_tresci << tresc;
    // Lists that cannot be read again leave the note stored: the dialog closes as saved all the same.
    PoZapisie(this, QStringLiteral("btnSaveClick()"), [&] {
        e.Noty_KSG->refresh();
        numeracje.refresh();
    });
    accept();
}

void Tnotaksg::reject()
{
    // btnSaveClick returns nothing and may stop at a refused field, so the callback answers with
    // m_zapisana. If the save succeeded, accept has already hidden the dialog, and the visibility
    // test below keeps reject from replacing that result.
    if (!m_praca.moznaZamknac([this] {
            btnSaveClick(this);
            return m_zapisana;
        }))
        return;
    // A save the question ran has closed the dialog as saved.
    if (isVisible())
        QDialog::reject();
}

void Tnotaksg::btnZamknijClick(QObject*)
{
    reject();
}

void Tnotaksg::FormClose(QObject*)
{
    // Runs from done while closing, so a failed write is passed to ObslugaWyjatku and the closing
    // goes on.
    try {
        k7::IniFile(PlikUstawien())
            .writeBool(QStringLiteral("NotyKsiegowe"), QStringLiteral("Podpowiedzi"), panelWidoczny());
    } catch (const std::exception& ex) {
        ObslugaWyjatku(this, QStringLiteral("FormClose()"), ex, false);
    }
}

void Tnotaksg::done(int r)
{
    // Once per showing: FormShow lowers the flag again.
    if (!m_zamkniety) {
        m_zamkniety = true;
        FormClose(this);
    }
    QDialog::done(r);
}

bool Tnotaksg::panelWidoczny() const
{
    // isHidden asks about the panel's own state; isVisible would also be false whenever the dialog
    // itself is not on screen.
    return !GroupBox3->isHidden();
}

void Tnotaksg::UkryjPanel()
{
    GroupBox3->hide();
    sbShowNotes->setToolTip(QStringLiteral("Pokaż dostępne noty"));
    sbShowNotes->setText(QStringLiteral(">>"));
    if (isVisible()) {
        // The layout must first drop the panel from its minimum size, or that old minimum could
        // stop the narrowing in the next line.
        layout()->activate();
        resize(width() - SzerokoscPanelu - layout()->spacing(), height());
    }
}

void Tnotaksg::PokazPanel()
{
    GroupBox3->show();
    sbShowNotes->setToolTip(QStringLiteral("Ukryj noty"));
    sbShowNotes->setText(QStringLiteral("<<"));
    // Adds exactly what UkryjPanel takes away: with a spacing of 6, a dialog 900 wide shrinks to
    // 569 and returns to 900.
    if (isVisible())
        resize(width() + SzerokoscPanelu + layout()->spacing(), height());
}

void Tnotaksg::sbShowNotesClick(QObject*)
{
    if (panelWidoczny())
        UkryjPanel();
    else
        PokazPanel();
}

void Tnotaksg::WstawZapisanaTresc()
{
    const QListWidgetItem* w = DBCtrlGrid1->currentItem();
    // Replaces the whole text of the memo rather than inserting at the cursor; with no current row
    // the memo becomes empty.
    DBMemo1->setPlainText(w ? w->text() : QString());
}

void Tnotaksg::sbWstawTrescClick(QObject*)
{
    WstawZapisanaTresc();
}

// Only a drag that began in the panel's list is accepted; text dragged from elsewhere is turned
// away.
bool Tnotaksg::DBMemo1DragOver(const QObject* zrodlo) const
{
    return zrodlo == DBCtrlGrid1;
}

// Takes the list's current row and not the data carried by the drag, so the place of the drop in
// the memo does not matter.
void Tnotaksg::DBMemo1DragDrop(const QObject* zrodlo)
{
    if (zrodlo == DBCtrlGrid1)
        WstawZapisanaTresc();
}

// Keeps the engine's contractor table on the recipient while the name is typed or picked. The
// result is not checked, since a half-typed ident may match nobody; SprawdzStrony does the strict
// check before printing.
void Tnotaksg::ComboBox2Change(QObject*)
{
    m_okno->Engine->Kontrahenci->locate(QStringLiteral("IDENT"), ComboBox2->currentText(),
                                        k7::db::LocateOption::CaseInsensitive);
}

void Tnotaksg::DBMemo1KeyUp(int klawisz, Qt::KeyboardModifiers modyfikatory)
{
    if (!KlawiszUzupelnia(klawisz, modyfikatory))
        return;
    try {
        const QString t = DBMemo1->toPlainText();
        // A text equal to the last completion is left alone, so key releases after an offer do not
        // start a new search.
        if (t.compare(ostatnie_uzupelnienie, Qt::CaseInsensitive) == 0)
            return;
        const std::optional<Uzupelnienie> u = Uzupelnij(t, ostatnie_tresci);
        if (!u)
            return;
        // Typing "Od" may give "Odsetki" with "setki" selected. Typing "s" replaces the selection,
        // the text becomes "Ods", and the next release offers the ending again from position 3.
        DBMemo1->setPlainText(u->tekst);
        ostatnie_uzupelnienie = u->tekst;
        // setPlainText puts the cursor at the start, so the selection has to be built afterwards:
        // anchor after the typed part, cursor at the end. The next typed letter then overwrites
        // the offer.
        QTextCursor c = DBMemo1->textCursor();
        c.setPosition(u->poczatek);
        c.setPosition(u->poczatek + u->dlugosc, QTextCursor::KeepAnchor);
        DBMemo1->setTextCursor(c);
    } catch (...) {
        // Completion is a convenience: it never reports anything.
    }
}

bool Tnotaksg::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    const QEvent::Type typ = zdarzenie->type();
    if (obiekt == DBMemo1->viewport()) {
        if (typ == QEvent::DragEnter || typ == QEvent::DragMove) {
            // One cast serves both events, because QDragEnterEvent derives from QDragMoveEvent.
            auto* d = static_cast<QDragMoveEvent*>(zdarzenie);
            if (DBMemo1DragOver(d->source()))
                d->acceptProposedAction();
            else
                d->ignore();
            // Returning true keeps the event from the memo, whose own handling would decide about
            // dropped text by itself.
            return true;
        }
        if (typ == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(zdarzenie);
            DBMemo1DragDrop(d->source());
            d->acceptProposedAction();
            return true;
        }
        return false;
    }
    if (obiekt == DBMemo1) {
        // Completion waits for the release because the memo inserts the letter on the press; by
        // now its text includes it.
        if (typ == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(zdarzenie);
            DBMemo1KeyUp(k->key(), k->modifiers());
        } else if (typ == QEvent::KeyPress && static_cast<QKeyEvent*>(zdarzenie)->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    }
    if (typ == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(zdarzenie);
        // Typing in the other fields puts the panel away. With the panel open, Esc therefore takes
        // two presses to leave: the first hides the panel, the second asks to close.
        if (panelWidoczny()) {
            UkryjPanel();
            // Esc hides the panel and goes no further; any other key does its usual work.
            return k->key() == Qt::Key_Escape;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return false;
}

// Checks that both parties are chosen and exist under exactly these idents. It also leaves the
// engine's seller and contractor tables on their rows, ready for the printout built on the same
// engine.
bool Tnotaksg::SprawdzStrony()
{
    const QString wystawca = ComboBox1->currentText();
    const QString odbiorca = ComboBox2->currentText();
    if (wystawca.isEmpty() || odbiorca.isEmpty()) {
        uwaga(QStringLiteral("Sprzedawca lub kontrahent nie zostali wybrani."));
        return false;
    }
    TForm_Engine_FireBird& e = *m_okno->Engine;
    if (!e.Sprzedawcy->locate(QStringLiteral("IDENT"), wystawca)) {
        uwaga(QStringLiteral("Nie znaleziono sprzedawcy."));
        return false;
    }
    if (!e.Kontrahenci->locate(QStringLiteral("IDENT"), odbiorca)) {
        uwaga(QStringLiteral("Nie znaleziono kontrahenta"));
        return false;
    }
    return true;
}

void Tnotaksg::Drukuj(bool podglad)
{
    // The date is settled first; if it is refused, the parties are not looked up and no second
    // message appears.
    if (!k7::acceptTypedDates(this) || !SprawdzStrony())
        return;
    // The amounts print as they would be saved: a text that is no number is refused by its field.
    if (!kwota(ed_uznaje, QStringLiteral("Uznaje")) || !kwota(ed_obciaza, QStringLiteral("Obciąża")))
        return;
    // Made anew for each run and filled from the dialog's fields, so a note can be previewed or
    // printed before it is saved.
    TQRMDForm wydruk(*m_okno->Engine);
    wydruk.Wczytaj(*this);
    wydruk.QuickRep1.setPrinterName(m_okno->UstawieniaWydrukow().drukarka);
    if (podglad) {
        // The flag belongs to the main window and must be lowered on both ways out, hence the
        // catch that clears it and rethrows.
        m_okno->podglad_otwarty = true;
        try {
            wydruk.QuickRep1.preview();
        } catch (...) {
            m_okno->podglad_otwarty = false;
            throw;
        }
        m_okno->podglad_otwarty = false;
    } else {
        wydruk.QuickRep1.print();
    }
    DBMemo1->setFocus();
}

void Tnotaksg::btnPodgladClick(QObject*)
{
    Drukuj(true);
}

void Tnotaksg::btnDrukujClick(QObject*)
{
    Drukuj(false);
}

void PokazNowaNoteKsiegowa(TForm_MainFaktury& okno)
{
    // Any exception that gets this far, for example from opening the notes table while the dialog
    // is being created, is dropped without a message.
    try {
        Tnotaksg& nota = NotaKsiegowaOkna(okno);
        nota.nowa_nota = true;
        nota.exec();
    } catch (...) {
    }
}
