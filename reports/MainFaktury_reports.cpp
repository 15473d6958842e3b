// Handlers of the "PKPiR" tab and the opener of the VAT register dialog.

#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "editor/Numeracja.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "reports/Dlg_Rej_Sprzed.h"
#include "reports/OkresKsiegi.h"
#include "reports/QR_Rejestr.h"
#include "reports/QR_pkpir.h"

namespace {

bool zapytaj(const QString& tekst)
{
    return k7::messageBox(QStringLiteral("Pytanie"), tekst, k7::MessageIcon::Question,
                          k7::MessageButton::Yes | k7::MessageButton::No,
                          k7::MessageButton::No) == k7::MessageButton::Yes;
}

void uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// Selects the item with this exact text; none (and an empty text) when the list has no such item.
void wybierzPozycje(QComboBox* c, const QString& tekst)
{
    const int i = c->findText(tekst, Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i);
    if (i < 0 && c->isEditable())
        c->setEditText(QString());
}

} // namespace

void TForm_MainFaktury::cbbPKPiROkresChange(QObject*)
{
    const int i = cbbPKPiROkres->currentIndex();
    if (i < 0)
        return;
    const QDate dzis = dzisiajPKPiR ? dzisiajPKPiR() : QDate::currentDate();
    if (const auto okres = OkresPKPiR(static_cast<OkresKsiegi>(i), dzis)) {
        dtpPKPiR1->setDate(okres->first);
        dtpPKPiR2->setDate(okres->second);
    }
    dtpPKPiR1->setEnabled(true);
    dtpPKPiR2->setEnabled(true);
}

void TForm_MainFaktury::btnPKPiRClick(QObject*)
{
    k7::FormatSettings& f = k7::formats();
    const QString waluta = f.currencyString;
    f.currencyString = QStringLiteral("zł");
    try {
        if (!QR_pkpir)
            QR_pkpir = new TQR_pkpir(*Engine);
        ParametryKsiegi p;
        p.sprzedawca = cbbPKPiRSprzedawca->currentText();
        p.odKiedy = dtpPKPiR1->date();
        p.doKiedy = dtpPKPiR2->date();
        p.uwzgledniajKorekty = CheckBox_Uwzgledniaj && CheckBox_Uwzgledniaj->isChecked();
        QR_pkpir->wczytajKsiege(p);
        QR_pkpir->UstawStroneTytulowa(CheckBox1->isChecked(), p.odKiedy, p.doKiedy);
        // The count that preparing the report would measure, known without a generation of its own.
        QR_pkpir->liczbaStron = QR_pkpir->PoliczStrony();
        podglad_raport = nullptr;
        podglad_otwarty = true;
        QR_pkpir->licznikWierszy = 0;
        QR_pkpir->QuickRep1.preview();
    } catch (...) {
        // The book is not shown; nothing to say.
    }
    podglad_raport = nullptr;
    podglad_otwarty = false;
    f.currencyString = waluta;
}

void TForm_MainFaktury::btn1Click(QObject*)
{
    k7::db::Table& Z = *Engine->Zdarzenia;
    if (!Z.isActive())
        Z.open();
    Z.append();
}

void TForm_MainFaktury::btn2Click(QObject*)
{
    k7::db::Table& Z = *Engine->Zdarzenia;
    if (!Z.isActive() || Z.isEmpty())
        return;
    if (zapytaj(QStringLiteral("Czy na pewno usunąć wybraną pozycję ?")))
        Z.remove();
}

void TForm_MainFaktury::btn3Click(QObject*)
{
    if (!Engine || !Engine->DB->isConnected())
        return;
    k7::db::Table& Z = *Engine->Zdarzenia;
    if (Z.isActive())
        Z.refresh();
    else
        Z.open();
    Uslugi().edytor->WczytajZdarzenia(ComboBox3);
    Uslugi().edytor->WczytajZdarzenia(ComboBox5);
    Uslugi().edytor->WczytajZdarzenia(ComboBox9);
}

void TForm_MainFaktury::ComboBox3Change(QObject*)
{
    DomyslneZdarzenieSprzedaz = ComboBox3->currentText();
}

void TForm_MainFaktury::ComboBox5Change(QObject*)
{
    DomyslneZdarzenieZakup = ComboBox5->currentText();
}

void TForm_MainFaktury::SpeedButton55Click(QObject*)
{
    Uslugi().edytor->WczytajKontrahentow(ComboBox7);
    ComboBox7->setEditText(UlubionyKontrahent);
    Uslugi().edytor->WczytajSprzedawcow(ComboBox6);
    ComboBox6->setEditText(domyslny_sprzedawca);
    ComboBox6Change(ComboBox6);
    Edit5->clear();
    DateTimePicker6->setDate(QDate::currentDate());
}

void TForm_MainFaktury::ComboBox6Change(QObject*)
{
    try {
        if (!Engine || !Engine->DB->isConnected())
            return;
        k7::db::Table& S = *Engine->Sprzedawcy;
        k7::db::Table& N = *Engine->Numeracje;
        if (!S.isActive())
            S.open();
        if (!N.isActive())
            N.open();
        if (!S.locate(QStringLiteral("IDENT"), ComboBox6->currentText()))
            return;
        if (!N.locate(QStringLiteral("ID_NUMERACJI"), S.fieldByName(QStringLiteral("ID_NUMERACJI"))->value()))
            return;
        Edit4->setText(numer_faktury(N.fieldByName(QStringLiteral("NR_PKPIR"))->asInteger(),
                                     Uslugi().edytor->Naglowek().dataWystawienia,
                                     N.fieldByName(QStringLiteral("FORMAT"))->asString()));
    } catch (...) {
        // The proposal stays as it was.
    }
}

void TForm_MainFaktury::Edit6Exit(QObject*)
{
    QString t = Edit6->text();
    if (t.isEmpty())
        return;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    t.remove(QLatin1Char(' '));
    double v = 0;
    if (k7::tryStrToCurr(t, v))
        Edit6->setText(k7::formatFloat(QStringLiteral("0.00"), v));
}

void TForm_MainFaktury::SpeedButton54Click(QObject*)
{
    TForm_Engine_FireBird& E = *Engine;
    k7::db::Table& S = *E.Sprzedawcy;
    k7::db::Table& K = *E.Kontrahenci;
    k7::db::Query& Q = *E.Q_Ksiega;
    k7::db::Table& N = *E.Numeracje;
    for (k7::db::DataSet* d : std::initializer_list<k7::db::DataSet*>{&S, &K, &Q, &N})
        if (!d->isActive())
            d->open();
    if (!S.locate(QStringLiteral("IDENT"), ComboBox6->currentText())) {
        uwaga(QStringLiteral("Nie znaleziono sprzedawcy w bazie danych."));
        return;
    }
    if (!K.locate(QStringLiteral("IDENT"), ComboBox7->currentText())) {
        uwaga(QStringLiteral("Nie znaleziono kupujacego w bazie danych."));
        return;
    }
    const QString numer = Edit4->text();
    const bool istnieje = Q.locate(QStringLiteral("NR_KSIEGA"), numer);
    if (istnieje && !zapytaj(QStringLiteral("Wpis o podanym numerze już istnieje, czy chcesz zastąpić?")))
        return;
    try {
        // The amount first: one that is no number stops the save before anything is written.
        const double kwota = Edit6->text().isEmpty() ? 0.0 : k7::strToFloat(Edit6->text());
        // The entry and the raised counter go in together, or neither does.
        k7::db::TransactionGuard t(*E.DB, k7::db::TransactionGuard::Nesting::Join);
        if (istnieje) {
            Q.edit();
        } else {
            Q.append();
            N.edit();
            N.fieldByName(QStringLiteral("NR_PKPIR"))
                ->setAsInteger(N.fieldByName(QStringLiteral("NR_PKPIR"))->asInteger() + 1);
            N.post();
        }
        Q.fieldByName(QStringLiteral("NR_KSIEGA"))->setAsString(numer);
        Q.fieldByName(QStringLiteral("ID_SPRZEDAWCY"))->setAsString(ComboBox6->currentText());
        Q.fieldByName(QStringLiteral("ID_KONTRAHENTA"))->setAsString(ComboBox7->currentText());
        Q.fieldByName(QStringLiteral("NR_DOKUMENTU"))->setAsString(Edit5->text());
        Q.fieldByName(QStringLiteral("KWOTA"))->setAsFloat(kwota);
        Q.fieldByName(QStringLiteral("DATA_WYST"))->setValue(DateTimePicker6->date());
        Q.fieldByName(QStringLiteral("ZDARZENIE"))->setAsString(ComboBox9->currentText());
        Q.fieldByName(QStringLiteral("KOL"))
            ->setAsString(ComboBox10->currentIndex() < 0 ? QString() : ComboBox10->currentText());
        Q.post();
        t.commit();
    } catch (const std::exception& e) {
        if (Q.state() != k7::db::DataSetState::Browse)
            Q.cancel();
        if (N.state() != k7::db::DataSetState::Browse)
            N.cancel();
        N.refresh();
        Q.refresh();
        k7::showException(e);
    }
}

void TForm_MainFaktury::Button1Click(QObject*)
{
    k7::db::Query& Q = *Engine->Q_Ksiega;
    if (!Q.isActive() || Q.isEmpty())
        return;
    auto tekst = [&](const char* n) { return QString(Q.fieldByName(QLatin1String(n))->asString()); };
    Edit4->setText(tekst("NR_KSIEGA"));
    wybierzPozycje(ComboBox6, tekst("ID_SPRZEDAWCY"));
    wybierzPozycje(ComboBox7, tekst("ID_KONTRAHENTA"));
    Edit5->setText(tekst("NR_DOKUMENTU"));
    Edit6->setText(k7::floatToStr(Q.fieldByName(QStringLiteral("KWOTA"))->asFloat()));
    DateTimePicker6->setDate(Q.fieldByName(QStringLiteral("DATA_WYST"))->value().toDate());
    ComboBox9->setEditText(tekst("ZDARZENIE"));
    wybierzPozycje(ComboBox10, tekst("KOL"));
}

void TForm_MainFaktury::DBGrid2DblClick(QObject* Sender)
{
    Button1Click(Sender);
}

void TForm_MainFaktury::DBGrid2KeyPress(QChar& Key)
{
    if (Key == QChar(13))
        Button1Click(DBGrid2);
}

void TForm_MainFaktury::DBGrid2KeyDown(int& Key)
{
    if (Key == 46) { // Delete
        Key = 0;
        SpeedButton52Click(DBGrid2);
    }
}

void TForm_MainFaktury::SpeedButton48Click(QObject*)
{
    if (Engine->Q_Ksiega->isActive())
        Engine->Q_Ksiega->first();
}

void TForm_MainFaktury::SpeedButton49Click(QObject*)
{
    if (Engine->Q_Ksiega->isActive())
        Engine->Q_Ksiega->prior();
}

void TForm_MainFaktury::SpeedButton50Click(QObject*)
{
    if (Engine->Q_Ksiega->isActive())
        Engine->Q_Ksiega->next();
}

void TForm_MainFaktury::SpeedButton51Click(QObject*)
{
    if (Engine->Q_Ksiega->isActive())
        Engine->Q_Ksiega->last();
}

void TForm_MainFaktury::SpeedButton52Click(QObject*)
{
    k7::db::Query& Q = *Engine->Q_Ksiega;
    if (!Q.isActive() || Q.isEmpty())
        return;
    if (zapytaj(QStringLiteral("Czy na pewno usunąć wybraną pozycję?")))
        Q.remove();
}

void TForm_MainFaktury::SpeedButton53Click(QObject*)
{
    if (!Engine || !Engine->DB->isConnected())
        return;
    k7::db::Query& Q = *Engine->Q_Ksiega;
    if (Q.isActive())
        Q.refresh();
    else
        Q.open();
}

void TForm_MainFaktury::btnRejestrClick(QObject*)
{
    const int lista = pgcFaktury ? pgcFaktury->currentIndex() : -1;
    if (lista != 0 && lista != 5)
        return;
    try {
        if (!Dlg_Rej_Sprzed) {
            UstawieniaRejestru u;
            u.wczytajSprzedawcow = [this](QComboBox* c) { Uslugi().edytor->WczytajSprzedawcow(c); };
            u.wczytajKontrahentow = [this](QComboBox* c) { Uslugi().edytor->WczytajKontrahentow(c); };
            u.uwzgledniajKorekty = [] { return UwzgledniajWRejestrze; };
            u.podgladOtwarty = [this](bool on) { podglad_otwarty = on; };
            Dlg_Rej_Sprzed = new TDlg_Rej_Sprzed(*Engine, u, this);
        }
        Dlg_Rej_Sprzed->UstawListe(lista);
        // A VAT register is kept by the month: the current one, from its first to its last day.
        const QDate dzis = QDate::currentDate();
        Dlg_Rej_Sprzed->DTP_OdKiedy->setDate(QDate(dzis.year(), dzis.month(), 1));
        Dlg_Rej_Sprzed->DTP_DoKiedy->setDate(QDate(dzis.year(), dzis.month(), dzis.daysInMonth()));
        Dlg_Rej_Sprzed->exec();
    } catch (...) {
    }
}
