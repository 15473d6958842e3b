#pragma once

// The weekly diary "Terminarz": one free-text note for each day of a Monday-to-Sunday week, kept in
// the table NOTES of the main database (the data module's Notes table). Every row of a week carries
// the week's seven notes, so whichever row is current the seven boxes show the week.

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>

class QDateEdit;
class QLabel;
class QPushButton;
class TForm_Engine_FireBird;

namespace k7 {
class DataMemo;
}

class TForm_Notes : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Notes(TForm_Engine_FireBird* engine, QWidget* owner = nullptr);
    ~TForm_Notes() override;

    QLabel* Label80 = nullptr; // today's day name and date
    QLabel* Label1 = nullptr;  // day name of the picked date
    QDateEdit* DateTimePicker1 = nullptr;
    QLabel *Pn = nullptr, *Wt = nullptr, *Sr = nullptr, *Cz = nullptr, *Pt = nullptr, *So = nullptr,
           *Nd = nullptr;
    k7::DataMemo *DBMemo1 = nullptr, *DBMemo2 = nullptr, *DBMemo3 = nullptr, *DBMemo4 = nullptr,
                 *DBMemo5 = nullptr, *DBMemo6 = nullptr, *DBMemo7 = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;

    // The dates of the displayed week: Sunday, Monday, ..., Saturday (Sunday ends the week).
    std::array<QDate, 7> dni_tygodnia;
    QString tekst_notatki;

    // The day the diary takes as today (invalid: the system's date).
    QDate dzisiaj;

    void FormCreate();
    void FormActivate();
    void DateTimePicker1CloseUp();
    void btnPrevClick();
    void btnNextClick();
    void DBMemoClick(k7::DataMemo* memo);
    void DBMemoExit(k7::DataMemo* memo);
    QString UstawTydzien(const QDate& data);
    void WybierzDzien(const QString& data);

    // "Poniedziałek" ... for a date.
    static QString NazwaDnia(const QDate& data);
    // "05 maj 2014" made "5 maja 2014": the long date of the diary's headline.
    static QString DataSlownie(const QDate& data);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    QDate Dzis() const { return dzisiaj.isValid() ? dzisiaj : QDate::currentDate(); }
    void UtworzWierszeTygodnia();
    QLabel* EtykietaDnia(k7::DataMemo* memo) const;
    QString KolumnaMemo(k7::DataMemo* memo) const;

    TForm_Engine_FireBird* m_engine;
    std::array<k7::DataMemo*, 7> m_memo{};
    std::array<QLabel*, 7> m_dni{};
    bool m_ustawianie = false;
};
