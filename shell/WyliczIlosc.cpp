/*
 * A modal dialog with two small calculators, one turning net into gross or back, the other
 * dividing a total by a unit value. Typing recalculates at once from the text as it stands;
 * leaving a box first rewrites it with two decimals and then recalculates from that. The checked
 * radio button decides which price box is the input and which the result, and the handlers keep
 * the result box disabled. The typing handlers hang on textEdited, which setText does not emit, so
 * writing a result does not start a calculation back the other way.
 */
#include "shell/WyliczIlosc.h"

#include "platform/system/Formats.h"
#include "platform/system/Launcher.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool Liczba(const QString& tekst, double& wartosc)
{
    return k7::tryReadTypedNumber(tekst, wartosc);
}

} // namespace

TDlg_WyliczIlosc::TDlg_WyliczIlosc(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Błyskawiczne kalkulacje"));
    setModal(true);
    auto* glowny = new QVBoxLayout(this);

    grpCeny = new QGroupBox(QStringLiteral(" Kalkulator cen (brutto / netto) "), this);
    auto* c = new QGridLayout(grpCeny);
    rbNetto = new QRadioButton(grpCeny);
    rbBrutto = new QRadioButton(grpCeny);
    rbNetto->setChecked(true);
    edtNetto = new QLineEdit(grpCeny);
    edtBrutto = new QLineEdit(grpCeny);
    // Matches the checked rbNetto: the gross box starts as the result.
    edtBrutto->setEnabled(false);
    cbbStawkaVat = new QComboBox(grpCeny);
    // Editable, so a rate outside the list can be typed; PrzeliczCene therefore has to cope with
    // text that is no number.
    cbbStawkaVat->setEditable(true);
    cbbStawkaVat->addItems({QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("23")});
    // Index 2 is the 23 entry. The signals are connected further down, so this choice calls no
    // handler.
    cbbStawkaVat->setCurrentIndex(2);
    c->addWidget(rbNetto, 0, 0);
    c->addWidget(new QLabel(QStringLiteral("Netto"), grpCeny), 0, 1);
    c->addWidget(edtNetto, 0, 2);
    c->addWidget(rbBrutto, 1, 0);
    c->addWidget(new QLabel(QStringLiteral("Brutto"), grpCeny), 1, 1);
    c->addWidget(edtBrutto, 1, 2);
    c->addWidget(new QLabel(QStringLiteral("Stawka VAT"), grpCeny), 2, 1);
    c->addWidget(cbbStawkaVat, 2, 2);
    c->addWidget(new QLabel(QStringLiteral("%"), grpCeny), 2, 3);
    c->setColumnStretch(2, 1);
    glowny->addWidget(grpCeny);

    grpIlosc = new QGroupBox(QStringLiteral(" Wyliczanie ilości "), this);
    auto* w = new QGridLayout(grpIlosc);
    edtWyl1 = new QLineEdit(grpIlosc);
    edtWyl2 = new QLineEdit(grpIlosc);
    edtWyl3 = new QLineEdit(grpIlosc);
    edtWyl3->setEnabled(false);
    w->addWidget(new QLabel(QStringLiteral("Wartość całkowita"), grpIlosc), 0, 0);
    w->addWidget(edtWyl1, 0, 1);
    w->addWidget(new QLabel(QStringLiteral("Wartość jednostkowa"), grpIlosc), 1, 0);
    w->addWidget(edtWyl2, 1, 1);
    w->addWidget(new QLabel(QStringLiteral("Ilość towaru"), grpIlosc), 2, 0);
    w->addWidget(edtWyl3, 2, 1);
    SpeedButton13 = new QToolButton(this);
    SpeedButton13->setText(QStringLiteral("Kalkulator"));
    SpeedButton13->setToolButtonStyle(Qt::ToolButtonTextOnly);
    w->addWidget(SpeedButton13, 3, 1, Qt::AlignRight);
    glowny->addWidget(grpIlosc);

    // Taken after both groups are filled, since the size hint comes from their contents; the width
    // is at least 340.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));

    connect(rbNetto, &QRadioButton::clicked, this, &TDlg_WyliczIlosc::rbNettoClick);
    connect(rbBrutto, &QRadioButton::clicked, this, &TDlg_WyliczIlosc::rbBruttoClick);
    connect(edtNetto, &QLineEdit::textEdited, this, &TDlg_WyliczIlosc::edtNettoKeyUp);
    connect(edtBrutto, &QLineEdit::textEdited, this, &TDlg_WyliczIlosc::edtBruttoKeyUp);
    connect(cbbStawkaVat, &QComboBox::currentTextChanged, this, &TDlg_WyliczIlosc::cbbStawkaVatChange);
    connect(edtWyl1, &QLineEdit::textEdited, this, &TDlg_WyliczIlosc::edtWylKeyUp);
    connect(edtWyl2, &QLineEdit::textEdited, this, &TDlg_WyliczIlosc::edtWylKeyUp);
    connect(SpeedButton13, &QToolButton::clicked, this, &TDlg_WyliczIlosc::SpeedButton13Click);
    // The quantity box is left out because it only receives results.
    for (QLineEdit* e : {edtNetto, edtBrutto, edtWyl1, edtWyl2})
        e->installEventFilter(this);
    grpCeny->installEventFilter(this);
}

TDlg_WyliczIlosc::~TDlg_WyliczIlosc() = default;

void TDlg_WyliczIlosc::rbNettoClick()
{
    // Needed because a double click on a price box also lands here without touching the radio
    // button; the buttons share a parent, so checking one unchecks the other.
    rbNetto->setChecked(true);
    edtNetto->setEnabled(true);
    edtBrutto->setEnabled(false);
    // The box is enabled above first, since a disabled widget cannot take the focus; before the
    // dialog is shown the focus is left alone.
    if (edtNetto->isVisible())
        edtNetto->setFocus();
}

void TDlg_WyliczIlosc::rbBruttoClick()
{
    rbBrutto->setChecked(true);
    edtBrutto->setEnabled(true);
    edtNetto->setEnabled(false);
    if (edtBrutto->isVisible())
        edtBrutto->setFocus();
}

void TDlg_WyliczIlosc::edtNettoKeyUp()
{
    // Cleared or unreadable text leaves the gross box with its last result.
    double a;
    if (!edtNetto->text().isEmpty() && Liczba(edtNetto->text(), a))
        PrzeliczCene(a);
}

void TDlg_WyliczIlosc::edtBruttoKeyUp()
{
    double a;
    if (!edtBrutto->text().isEmpty() && Liczba(edtBrutto->text(), a))
        PrzeliczCene(a);
}

bool TDlg_WyliczIlosc::DwaMiejsca(QLineEdit* pole, double& wartosc)
{
    double v;
    if (!Liczba(pole->text(), v))
        return false;
    // Read as a currency amount (four decimals), shown with two.
    v = k7::roundHalfAway(v, 4);
    pole->setText(k7::floatToStrF(v, k7::FloatFormat::Fixed, 15, 2));
    // Read back from the rewritten text, so the calculation uses what the box shows: 12.34567
    // becomes 12.3457, is shown as 12.35, and 12.35 is returned.
    return Liczba(pole->text(), wartosc);
}

void TDlg_WyliczIlosc::edtNettoExit()
{
    double a;
    if (!edtNetto->text().isEmpty() && DwaMiejsca(edtNetto, a))
        PrzeliczCene(a);
}

void TDlg_WyliczIlosc::edtBruttoExit()
{
    double a;
    if (!edtBrutto->text().isEmpty() && DwaMiejsca(edtBrutto, a))
        PrzeliczCene(a);
}

void TDlg_WyliczIlosc::cbbStawkaVatChange()
{
    // A new rate keeps the amount on the input side and recalculates the other one.
    QLineEdit* wejscie = rbNetto->isChecked() ? edtNetto : edtBrutto;
    double a;
    if (!wejscie->text().isEmpty() && Liczba(wejscie->text(), a))
        PrzeliczCene(a);
}

// Takes kwota as the amount of the side whose radio button is checked and writes the other side
// without rounding it to two decimals. At 23 %, net 100 gives 100 + 100 * 23 * 0.01 = 123, and
// gross 123 gives 123 - 123 * 23 / 123 = 100. An unreadable rate changes nothing.
void TDlg_WyliczIlosc::PrzeliczCene(double kwota)
{
    double r;
    if (!Liczba(cbbStawkaVat->currentText(), r))
        return;
    if (rbNetto->isChecked())
        edtBrutto->setText(k7::floatToStr(kwota + kwota * r * 0.01));
    else if (r != -100.0)
        edtNetto->setText(k7::floatToStr(kwota - kwota * r / (r + 100)));
}

void TDlg_WyliczIlosc::edtWylKeyUp()
{
    if (!edtWyl1->text().isEmpty() && !edtWyl2->text().isEmpty())
        PoliczIlosc();
}

void TDlg_WyliczIlosc::edtWylExit(QLineEdit* pole)
{
    // With one of the two boxes still empty there is nothing to divide, and the box being left is
    // not rewritten either.
    if (edtWyl1->text().isEmpty() || edtWyl2->text().isEmpty())
        return;
    double v;
    if (DwaMiejsca(pole, v))
        PoliczIlosc();
}

void TDlg_WyliczIlosc::PoliczIlosc()
{
    double t, u;
    if (!Liczba(edtWyl1->text(), t) || !Liczba(edtWyl2->text(), u))
        return;
    // A zero or negative value keeps the previous quantity; 10 at a unit value of 4 gives 2.5.
    if (t > 0 && u > 0)
        edtWyl3->setText(k7::floatToStr(t / u));
}

QStringList TDlg_WyliczIlosc::KalkulatoryPulpitu()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

void TDlg_WyliczIlosc::SpeedButton13Click()
{
    // The first program found is started and the search ends; when none is installed the click
    // does nothing.
    for (const QString& nazwa : KalkulatoryPulpitu()) {
        const QString program = QStandardPaths::findExecutable(nazwa);
        if (!program.isEmpty()) {
            k7::Launcher::instance().startDetached(program, {});
            return;
        }
    }
}

bool TDlg_WyliczIlosc::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a box within the dialog; the dialog closing or losing the active window is no exit.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == edtNetto)
            edtNettoExit();
        else if (watched == edtBrutto)
            edtBruttoExit();
        else if (watched == edtWyl1 || watched == edtWyl2)
            edtWylExit(static_cast<QLineEdit*>(watched));
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == grpCeny) {
        // A double click on a box, also on the disabled one, chooses it as the input.
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (edtNetto->geometry().contains(p))
            rbNettoClick();
        else if (edtBrutto->geometry().contains(p))
            rbBruttoClick();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == edtNetto)
            rbNettoClick();
        else if (watched == edtBrutto)
            rbBruttoClick();
    }
    // The event is passed on in each case, so the boxes still do their own focus and mouse
    // handling after the work above.
    return QDialog::eventFilter(watched, event);
}
