/*
 * Shows a week of notes and keeps its seven table rows alike. Opening the window, picking a date
 * or stepping by a week runs UstawTydzien, which fills the date labels and dni_tygodnia, and then
 * UtworzWierszeTygodnia, which adds the rows those dates lack; the second relies on the first. The
 * event filter turns focus changes into DBMemoClick, which makes the box's day current, and
 * DBMemoExit, which copies the column of the box just left into the week's rows. The boxes are
 * bound to the data module's table, so its cursor is shared state.
 */
#include "shell/Notes.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataMemo.h"
#include "platform/widgets/DateEdit.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// Column names, Monday first. The index is shared with m_memo, m_dni and the notes gathered in
// UtworzWierszeTygodnia, so the order must not change in one place alone.
const char* const Kolumny[7] = {"PN", "WT", "SR", "CZ", "PT", "SO", "ND"};
} // namespace

TForm_Notes::TForm_Notes(TForm_Engine_FireBird* engine, QWidget* owner) : QDialog(owner), m_engine(engine)
{
    setWindowTitle(QStringLiteral("Terminarz"));
    setModal(true);

    auto* glowny = new QVBoxLayout(this);
    Label80 = new QLabel(this);
    QFont duza = Label80->font();
    duza.setPointSizeF(duza.pointSizeF() * 1.3);
    duza.setBold(true);
    Label80->setFont(duza);
    glowny->addWidget(Label80);

    auto* nawigacja = new QHBoxLayout();
    btnPrev = new QPushButton(QStringLiteral("Poprzedni tydzień"), this);
    DateTimePicker1 = new k7::DateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Label1 = new QLabel(this);
    Label1->setMinimumWidth(110);
    btnNext = new QPushButton(QStringLiteral("Następny tydzień"), this);
    nawigacja->addWidget(btnPrev);
    nawigacja->addStretch();
    nawigacja->addWidget(DateTimePicker1);
    nawigacja->addWidget(Label1);
    nawigacja->addStretch();
    nawigacja->addWidget(btnNext);
    glowny->addLayout(nawigacja);

    static const char* const nazwy[7] = {"Poniedziałek", "Wtorek", "Środa",    "Czwartek",
                                         "Piątek",       "Sobota", "Niedziela"};
    auto* siatka = new QGridLayout();
    for (int i = 0; i < 7; ++i) {
        auto* naglowek = new QHBoxLayout();
        auto* nazwa = new QLabel(QString::fromUtf8(nazwy[i]), this);
        QFont f = nazwa->font();
        f.setBold(true);
        nazwa->setFont(f);
        m_dni[i] = new QLabel(this);
        naglowek->addWidget(nazwa);
        naglowek->addStretch();
        naglowek->addWidget(m_dni[i]);
        m_memo[i] = new k7::DataMemo(this);
        m_memo[i]->setDataField(QString::fromLatin1(Kolumny[i]));
        m_memo[i]->setMaxLength(2000);
        m_memo[i]->setTabChangesFocus(true);
        m_memo[i]->installEventFilter(this);
        auto* dzien = new QVBoxLayout();
        dzien->addLayout(naglowek);
        dzien->addWidget(m_memo[i]);
        siatka->addLayout(dzien, i / 4, i % 4);
    }
    glowny->addLayout(siatka, 1);
    Pn = m_dni[0], Wt = m_dni[1], Sr = m_dni[2], Cz = m_dni[3], Pt = m_dni[4], So = m_dni[5], Nd = m_dni[6];
    DBMemo1 = m_memo[0], DBMemo2 = m_memo[1], DBMemo3 = m_memo[2], DBMemo4 = m_memo[3], DBMemo5 = m_memo[4],
    DBMemo6 = m_memo[5], DBMemo7 = m_memo[6];
    resize(900, 560);

    connect(btnPrev, &QPushButton::clicked, this, &TForm_Notes::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TForm_Notes::btnNextClick);
    // dateChanged also fires on setDate from code; m_ustawianie is raised there so that the week
    // is refreshed once, by the caller.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] {
        if (!m_ustawianie)
            DateTimePicker1CloseUp();
    });
    FormCreate();
}

TForm_Notes::~TForm_Notes() = default;

void TForm_Notes::FormCreate()
{
    for (k7::DataMemo* m : m_memo)
        m->setDataSource(m_engine ? m_engine->DS_Notes : nullptr);
}

QString TForm_Notes::NazwaDnia(const QDate& data)
{
    // Qt numbers the days from 1 (Monday) to 7 (Sunday), so entry 0 only fills the gap.
    static const char* const nazwy[8] = {"",         "Poniedziałek", "Wtorek", "Środa",
                                         "Czwartek", "Piątek",       "Sobota", "Niedziela"};
    return data.isValid() ? QString::fromUtf8(nazwy[data.dayOfWeek()]) : QString();
}

QString TForm_Notes::DataSlownie(const QDate& data)
{
    // For 3 February 2014, "03 luty 2014" becomes "03 lutego 2014" and then "3 lutego 2014".
    QString t = k7::formatDateTime(QStringLiteral("dd mmmm yyyy"), data);
    // The month names are nominative; three months get their genitive. Whole words only, so a name
    // that is already genitive ("maja") is left alone.
    static const std::pair<const char*, const char*> zamiany[] = {
        {"kwiecień", "kwietnia"}, {"maj", "maja"}, {"luty", "lutego"}};
    for (const auto& [z, na] : zamiany) {
        // Without the Unicode option the "ń" of "kwiecień" would not count as a word character, \b
        // would find no boundary after it and April would stay nominative.
        const QRegularExpression slowo(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(z)),
                                       QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch m = slowo.match(t);
        if (m.hasMatch()) {
            t.replace(m.capturedStart(), m.capturedLength(), QString::fromUtf8(na));
            break;
        }
    }
    if (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

void TForm_Notes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs at every show, so a reopened diary is back on today's week whatever was picked before.
void TForm_Notes::FormActivate()
{
    const QDate dzis = Dzis();
    Label80->setText(UstawTydzien(dzis) + QStringLiteral(", ") + DataSlownie(dzis));
    m_ustawianie = true;
    DateTimePicker1->setDate(dzis);
    m_ustawianie = false;
    Label1->setText(UstawTydzien(dzis));
    UtworzWierszeTygodnia();
}

QString TForm_Notes::UstawTydzien(const QDate& data)
{
    const QString nazwa = NazwaDnia(data);
    Label1->setText(nazwa);
    // Steps back to Monday: Wednesday 7 May 2014 has day number 3, so 1 - 3 = -2 gives 5 May.
    // Sunday the 11th gives -6 and the same Monday.
    const QDate poniedzialek = data.addDays(1 - data.dayOfWeek());
    for (int i = 0; i < 7; ++i)
        m_dni[i]->setText(k7::dateToStr(poniedzialek.addDays(i)));
    // Sunday first, as the labels are read back: Nd, Pn, Wt, Sr, Cz, Pt, So.
    dni_tygodnia[0] = k7::strToDate(Nd->text());
    // The index is one ahead of m_dni: entry 1 is Monday, m_dni[0]. The dates are parsed from the
    // label texts, so dateToStr and strToDate must agree on the format.
    for (int i = 1; i < 7; ++i)
        dni_tygodnia[i] = k7::strToDate(m_dni[i - 1]->text());
    return nazwa;
}

// Expects dni_tygodnia to hold the displayed week. A week with only a Tuesday row gets six more,
// each with the seven notes of that row; a week with no rows gets seven that carry only their
// date.
void TForm_Notes::UtworzWierszeTygodnia()
{
    k7::db::Table* t = m_engine->Notes;
    t->open();
    if (t->state() == k7::db::DataSetState::Edit || t->state() == k7::db::DataSetState::Insert)
        t->post();
    // The notes the week already has (from any of its rows), so that a row added now carries them too.
    QVariantList notatki;
    for (const QDate& d : dni_tygodnia) {
        const int wiersz = t->findRow(QStringLiteral("DATA"), {d});
        if (wiersz >= 0) {
            for (const char* k : Kolumny)
                notatki << t->valueAt(wiersz, t->fieldByName(QString::fromLatin1(k))->index());
            break;
        }
    }
    for (const QDate& d : dni_tygodnia) {
        if (t->locate(QStringLiteral("DATA"), d))
            continue;
        t->append();
        t->fieldByName(QStringLiteral("DATA"))->setAsDate(d);
        for (int i = 0; i < notatki.size(); ++i)
            t->fieldByName(QString::fromLatin1(Kolumny[i]))->setValue(notatki[i]);
        t->post();
    }
}

void TForm_Notes::DateTimePicker1CloseUp()
{
    const QDate d = DateTimePicker1->date();
    Label1->setText(UstawTydzien(d));
    UtworzWierszeTygodnia();
}

void TForm_Notes::btnPrevClick()
{
    // The flag keeps dateChanged quiet, so the refresh runs once, by the direct call below.
    m_ustawianie = true;
    DateTimePicker1->setDate(DateTimePicker1->date().addDays(-7));
    m_ustawianie = false;
    DateTimePicker1CloseUp();
}

void TForm_Notes::btnNextClick()
{
    m_ustawianie = true;
    DateTimePicker1->setDate(DateTimePicker1->date().addDays(7));
    m_ustawianie = false;
    DateTimePicker1CloseUp();
}

QLabel* TForm_Notes::EtykietaDnia(k7::DataMemo* memo) const
{
    for (int i = 0; i < 7; ++i)
        if (m_memo[i] == memo)
            return m_dni[i];
    return nullptr;
}

QString TForm_Notes::KolumnaMemo(k7::DataMemo* memo) const
{
    return memo->dataField();
}

void TForm_Notes::DBMemoClick(k7::DataMemo* memo)
{
    if (QLabel* l = EtykietaDnia(memo))
        WybierzDzien(l->text());
}

// Makes the row of the given day current, appending one with just the date if there is none. The
// text must be in the format dateToStr writes to the labels.
void TForm_Notes::WybierzDzien(const QString& data)
{
    const QDate d = k7::strToDate(data);
    k7::db::Table* t = m_engine->Notes;
    t->open();
    if (t->locate(QStringLiteral("DATA"), d))
        return;
    t->append();
    t->fieldByName(QStringLiteral("DATA"))->setAsDate(d);
    t->post();
}

void TForm_Notes::DBMemoExit(k7::DataMemo* memo)
{
    k7::db::Table* t = m_engine->Notes;
    if (!t->isActive() || t->isEmpty())
        return;
    const QString kolumna = KolumnaMemo(memo);
    // Taken now, while the cursor is still on the edited row; the loop below moves it.
    tekst_notatki = t->fieldByName(kolumna)->asString();
    if (t->state() == k7::db::DataSetState::Edit || t->state() == k7::db::DataSetState::Insert)
        t->post();
    t->first();
    // Locate, edit and post in turn for each day that has a row; a day without one is skipped, not
    // created.
    for (const QDate& d : dni_tygodnia) {
        if (!t->locate(QStringLiteral("DATA"), d))
            continue;
        t->edit();
        t->fieldByName(kolumna)->setAsString(tekst_notatki);
        t->post();
    }
}

// The filter sees the focus event before the box does and only listens: the base class's result is
// returned, so the box still handles the event.
bool TForm_Notes::eventFilter(QObject* watched, QEvent* event)
{
    auto* memo = qobject_cast<k7::DataMemo*>(watched);
    if (memo && m_engine) {
        if (event->type() == QEvent::FocusIn)
            DBMemoClick(memo);
        else if (event->type() == QEvent::FocusOut)
            DBMemoExit(memo);
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Notes::done(int result)
{
    // Closing with Esc while a box has the focus keeps its last edit for the whole week too.
    if (auto* memo = qobject_cast<k7::DataMemo*>(focusWidget()); memo && m_engine) {
        // An error while storing must not keep the window open: it is dropped here, and
        // QDialog::done still runs.
        try {
            DBMemoExit(memo);
        } catch (...) {
        }
    }
    QDialog::done(result);
}
