/*
 * Creates the widgets and layouts the tabs are built from, each with its settings already applied,
 * and holds a few helpers that act on finished widgets. The factories pass the given parent to the
 * Qt constructor, so the parent owns the result and callers delete nothing. The helpers then fill
 * grid rows, choose combo entries and recolour locked fields. Nothing is remembered between calls:
 * what a helper needs it reads from the widget or its parent.
 */
#include "shell/Kontrolki.h"

#include "platform/widgets/ComboText.h"
#include "platform/widgets/DateEdit.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>

namespace kontrolki {

QLabel* etykieta(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

QDateEdit* poleDaty(QWidget* parent)
{
    auto* d = new k7::DateEdit(QDate::currentDate(), parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// The text is applied after the items because filling an empty combo selects its first item. An
// editable combo with no text given therefore ends with an empty edit line although item 0 is
// current. A fixed list with no text keeps item 0, and one with an unknown text ends with no
// selection, as findText gives -1.
QComboBox* lista(QWidget* parent, const QStringList& items, bool editable, const QString& text)
{
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    c->addItems(items);
    c->setInsertPolicy(QComboBox::NoInsert);
    // The width follows this length, not the longest item, so a long entry cannot widen the form.
    c->setMinimumContentsLength(6);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    k7::showTextFromStart(c);
    if (editable)
        c->setEditText(text);
    else if (!text.isEmpty())
        c->setCurrentIndex(c->findText(text));
    return c;
}

// The number is rebuilt from its value, which also normalises it: " 07 " gives "7", while "0",
// "100" and "abc" give "2".
QString liczbaKopii(const QString& tekst)
{
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 99 ? QString::number(n) : QStringLiteral("2");
}

QComboBox* listaKopii(QWidget* parent)
{
    QComboBox* c = lista(parent,
                         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                          QStringLiteral("6")},
                         true, QStringLiteral("2"));
    // The text is corrected when editing ends, not at each keystroke, so a half-typed count is
    // left alone. The line edit exists only because the combo was made editable.
    QObject::connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c] {
        const QString n = liczbaKopii(c->currentText());
        if (n != c->currentText())
            c->setEditText(n);
    });
    return c;
}

QToolButton* przycisk(const QString& text, QWidget* parent, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return b;
}

QLineEdit* pole(QWidget* parent, const QString& text, bool readOnly)
{
    auto* e = new QLineEdit(text, parent);
    e->setReadOnly(readOnly);
    return e;
}

TDBGrid* siatka(QWidget* parent)
{
    auto* g = new TDBGrid(parent);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Without a parent the row has no owner until the caller adds it to another layout.
QHBoxLayout* wiersz(QWidget* parent)
{
    auto* h = new QHBoxLayout(parent);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    return h;
}

TDBGrid* siatka(QWidget* parent, const QString& name)
{
    TDBGrid* g = siatka(parent);
    g->setObjectName(name);
    return g;
}

QVBoxLayout* ukladZakladki(QWidget* tab, int odstep)
{
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(6, 6, 6, 6);
    if (odstep >= 0)
        v->setSpacing(odstep);
    return v;
}

Ramka ramka(const QString& tytul, QWidget* parent, int odstepWierszy)
{
    auto* box = new QGroupBox(tytul, parent);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(6, 4, 6, 4);
    if (odstepWierszy >= 0)
        g->setVerticalSpacing(odstepWierszy);
    return {box, g};
}

Ramka ramkaZwarta(const QString& tytul, QWidget* parent)
{
    auto* box = new QGroupBox(tytul, parent);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    return {box, g};
}

// Each pair takes two columns, so two pairs fill columns 0 to 3. A second call for the same row
// would start at column 0 again and overlap the first.
void dodajPary(QGridLayout* g, int wiersz, std::initializer_list<std::pair<QString, QWidget*>> pary)
{
    int kolumna = 0;
    for (const auto& [tekst, kontrolka] : pary) {
        g->addWidget(etykieta(tekst, g->parentWidget()), wiersz, kolumna++);
        g->addWidget(kontrolka, wiersz, kolumna++);
    }
}

void dodajPrzyciski(QHBoxLayout* rzad, std::initializer_list<QToolButton*> przyciski)
{
    for (QToolButton* b : przyciski) {
        // This is a minimum, so a button that needs more height can still have it.
        b->setMinimumHeight(26);
        rzad->addWidget(b);
    }
}

// The index goes first because setting it rewrites the edit line; the other way round, an unknown
// text would be wiped by index -1.
void wybierzTekst(QComboBox* c, const QString& tekst)
{
    const int i = c->findText(tekst);
    c->setCurrentIndex(i);
    if (c->isEditable())
        c->setEditText(tekst);
}

// The test is on the shown text, not the index: an editable combo from lista() can have item 0
// current and still show nothing. Text already typed is kept.
void wybierzJedyny(QComboBox* c)
{
    if (c->count() == 1 && c->currentText().isEmpty())
        wybierzTekst(c, c->itemText(0));
}

} // namespace kontrolki

// Colours are taken from the parent because an earlier lock has overwritten the field's own; this
// is what lets unlocking bring the normal ones back. The disabled colour group is left as it was.
void kontrolki::pokazBlokade(QWidget* pole, bool zablokowane)
{
    // The colours the field inherits: the window's own background where its window sets one.
    const QPalette wlasciwa = pole->parentWidget() ? pole->parentWidget()->palette() : QApplication::palette(pole);
    QPalette p = pole->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        const QColor tlo = wlasciwa.color(g, QPalette::Window);
        p.setColor(g, QPalette::Base, zablokowane ? tlo : wlasciwa.color(g, QPalette::Base));
        p.setColor(g, QPalette::AlternateBase, zablokowane ? tlo.darker(104) : wlasciwa.color(g, QPalette::AlternateBase));
    }
    pole->setPalette(p);
}

QLabel* kontrolki::etykietaBlokady(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lblBlokada"));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("QLabel { color: #8a1c00; background: #fff3d6; border: 1px solid "
                                    "#d9a441; padding: 3px; }"));
    // Setting the text does not show the label; the caller must also make it visible.
    l->setVisible(false);
    return l;
}
