#include "shell/Kontrolki.h"

#include "platform/widgets/ComboText.h"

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
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QComboBox* lista(QWidget* parent, const QStringList& items, bool editable, const QString& text)
{
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    c->addItems(items);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(6);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    k7::showTextFromStart(c);
    if (editable)
        c->setEditText(text);
    else if (!text.isEmpty())
        c->setCurrentIndex(c->findText(text));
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

QHBoxLayout* wiersz(QWidget* parent)
{
    auto* h = new QHBoxLayout(parent);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    return h;
}

void wybierzTekst(QComboBox* c, const QString& tekst)
{
    const int i = c->findText(tekst);
    c->setCurrentIndex(i);
    if (c->isEditable())
        c->setEditText(tekst);
}

} // namespace kontrolki
