/*
 * Drives the data-bound controls through simulated keys, clicks and emitted signals, then compares
 * three places: what the control shows, what the data set's field holds, and what SQL reads back
 * from the database. The bound controls hang on a data source over the table T of the fixture; a
 * user's change puts the table into Edit, and the database sees it after post(). The later tests
 * need no database: they cover the gauge, the spin button, the event helpers, the radio group and
 * the combo text helper. Several tests put changed rows back to their old values before they end.
 */
#include "grid_fixture.h"
#include "platform/widgets/ComboText.h"
#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/DataEdit.h"
#include "platform/widgets/DataImage.h"
#include "platform/widgets/DataLookupComboBox.h"
#include "platform/widgets/DataMemo.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/Gauge.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/SpinButton.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using k7::db::DataSetState;

namespace {

// Types text the way a keyboard does, Polish letters included (QTest knows only ASCII keys).
void type(QWidget* w, const QString& text)
{
    // The key code is 0 and the character travels in the event's text, which is what Qt's text
    // editors insert. This works for letters that have no key constant of their own, such as "ą"
    // or "ł".
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Adds a direct read of one stored value to the fixture. A field of the open table shows a change
// as soon as it is made, so comparing it with stored() tells an edit from a posted row.
class ControlsTest : public k7test::GridDatabase
{
protected:
    QVariant stored(int id, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the SQL text; the ID is
        // bound.
        return db->selectValue(QStringLiteral("SELECT %1 FROM T WHERE ID = :ID").arg(QLatin1String(column)),
                               {{QStringLiteral("ID"), id}});
    }
};

// A look-up combo listing the names of GRUPY (three rows) by their ID.
struct ListaGrup
{
    // Opens GRUPY sorted by ID before the combo is attached, so list position n holds the group
    // with ID n + 1: position 0 is "Grupa 1", position 2 is "Grupa 3". The tests pick by position
    // and count on this order.
    explicit ListaGrup(k7::db::Connection* db) : groups(db, QStringLiteral("GRUPY")), groupSource(&groups)
    {
        groups.setIndexFieldNames(QStringLiteral("ID"));
        groups.open();
        combo.setListSource(&groupSource);
        combo.setKeyField(QStringLiteral("ID"));
        combo.setListField(QStringLiteral("NAZWA"));
    }
    // The order of these members matters: the source points at the table and the combo at the
    // source, so they are built in this order and destroyed in reverse, the combo first.
    k7::db::Table groups;
    k7::db::DataSource groupSource;
    k7::DataLookupComboBox combo;
};

} // namespace

TEST_F(ControlsTest, CheckBoxWithItsOwnCheckedAndUncheckedValues)
{
    // "paid" is ticked for 0 and clear for 1
    k7::DataCheckBox box(QStringLiteral("zapłacona"));
    // Both values are set before the field is attached, so the first row shown is already judged
    // by them.
    box.setValueChecked(QStringLiteral("0"));
    box.setValueUnchecked(QStringLiteral("1"));
    box.setDataSource(source.get());
    box.setDataField(QStringLiteral("ZAPLACONA"));

    // Record numbers count from 1, and in these rows they equal the ID.
    table->setRecNo(2); // ZAPLACONA 0
    EXPECT_TRUE(box.isChecked());
    table->setRecNo(3); // ZAPLACONA 1
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(table->state(), DataSetState::Browse);

    // Row 3 holds 1, which is clear here, so the click ticks the box. The value reaches the field
    // at once, while the database keeps the old one until post().
    box.click(); // tick: writes "0"
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(table->state(), DataSetState::Edit);
    EXPECT_EQ(table->fieldByName(QStringLiteral("ZAPLACONA"))->asInteger(), 0);
    table->post();
    EXPECT_EQ(stored(3, "ZAPLACONA").toInt(), 0);

    // The second click brings the row back to the 1 it started with, which the next box relies on.
    box.click(); // clear: writes "1"
    EXPECT_FALSE(box.isChecked());
    table->post();
    EXPECT_EQ(stored(3, "ZAPLACONA").toInt(), 1);

    // several checked values; a value that is neither shows clear
    k7::DataCheckBox deleted;
    // The semicolon separates alternatives: a field holding 1 or T shows ticked. The table still
    // stands on row 3 with 1 stored, so the box is ticked as soon as its field is set.
    deleted.setValueChecked(QStringLiteral("1;T"));
    deleted.setValueUnchecked(QStringLiteral("0"));
    deleted.setDataSource(source.get());
    deleted.setDataField(QStringLiteral("ZAPLACONA"));
    EXPECT_TRUE(deleted.isChecked());
    table->setRecNo(1);
    EXPECT_TRUE(deleted.isChecked()); // ID 1: ZAPLACONA 1
    table->setRecNo(4);
    EXPECT_FALSE(deleted.isChecked());

    // read-only: a click changes nothing
    deleted.setReadOnly(true);
    // A plain check box would flip its own mark on a click even if nothing were written, so both
    // the mark and the table's state are checked.
    deleted.click();
    EXPECT_FALSE(deleted.isChecked());
    EXPECT_EQ(table->state(), DataSetState::Browse);
}

TEST_F(ControlsTest, EditShowsTheCurrentRowAndTypingEditsIt)
{
    k7::DataEdit edit;
    edit.setDataSource(source.get());
    edit.setDataField(QStringLiteral("NAZWA"));
    table->setRecNo(5);
    EXPECT_EQ(edit.text(), QStringLiteral("Firma 5"));
    EXPECT_EQ(edit.maxLength(), 40); // the column's size

    // text set by code starts no editing
    edit.setText(QStringLiteral("inny"));
    EXPECT_EQ(table->state(), DataSetState::Browse);
    table->setRecNo(6);
    EXPECT_EQ(edit.text(), QStringLiteral("Firma 6"));

    edit.setFocus();
    // With the whole text selected, the first typed letter replaces the old name. The two kinds of
    // quotation marks and the Polish letters then have to survive the way through the field into
    // the database and back.
    edit.selectAll();
    type(&edit, QStringLiteral("Zakład 'Ąę' \"x\""));
    EXPECT_EQ(table->state(), DataSetState::Edit);
    EXPECT_EQ(table->fieldByName(QStringLiteral("NAZWA"))->asString(), QStringLiteral("Zakład 'Ąę' \"x\""));
    table->post();
    EXPECT_EQ(stored(6, "NAZWA").toString(), QStringLiteral("Zakład 'Ąę' \"x\""));
    EXPECT_EQ(edit.text(), QStringLiteral("Zakład 'Ąę' \"x\""));

    // a maximum of its own holds typing back
    table->setRecNo(5);
    // "Firma 5" has 7 characters, so a limit of 9 leaves room for "ab" and the "c" is dropped.
    // This limit is tighter than the column's 40.
    edit.setMaxLength(9);
    // Moves the cursor to the end without selecting, so the letters are added after the old name.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("NAZWA"))->asString(), QStringLiteral("Firma 5ab"));
    // Cancelling drops the edit, and the control goes back to the stored name without the row
    // being changed.
    table->cancel();
    EXPECT_EQ(edit.text(), QStringLiteral("Firma 5"));
    table->setRecNo(6);

    // read-only
    edit.setReadOnly(true);
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(table->state(), DataSetState::Browse);

    // A read-only control does not lock the field: code can still edit the row, and the control
    // follows. This also gives row 6 its first name back.
    table->edit();
    table->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Firma 6"));
    table->post();
    EXPECT_EQ(edit.text(), QStringLiteral("Firma 6"));

    // no current row: empty and read-only
    table->close();
    EXPECT_EQ(edit.text(), QString());
    EXPECT_TRUE(edit.isReadOnly());
}

TEST_F(ControlsTest, MemoKeepsLineBreaksAndItsMaximumLength)
{
    k7::DataMemo memo;
    // The line break counts as one character: "ab" is 2, the break 1, and "cdefghijk" 9, which
    // makes 12. The typed "lmn" no longer fits.
    memo.setMaxLength(12);
    memo.setDataSource(source.get());
    memo.setDataField(QStringLiteral("UWAGI"));
    table->setRecNo(7);
    EXPECT_EQ(memo.text(), QString());

    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("ab"));
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, QStringLiteral("cdefghijklmn"));
    EXPECT_EQ(memo.text(), QStringLiteral("ab\ncdefghijk"));
    table->post();
    EXPECT_EQ(stored(7, "UWAGI").toString(), QStringLiteral("ab\ncdefghijk"));

    // Going to row 8 and back makes the memo load its text from the field again, so the break is
    // shown to survive a reload and not just to linger in the widget.
    table->setRecNo(8);
    EXPECT_EQ(memo.text(), QString());
    table->setRecNo(7);
    EXPECT_EQ(memo.text(), QStringLiteral("ab\ncdefghijk"));
}

TEST_F(ControlsTest, LookupComboShowsTheListFieldAndWritesTheKey)
{
    ListaGrup lista(db.get());
    k7::db::Table& groups = lista.groups;
    k7::DataLookupComboBox& combo = lista.combo;
    combo.setDataSource(source.get());
    combo.setDataField(QStringLiteral("ID_GRUPY"));
    // The list is filled from the list source alone; the field of T decides which line is current.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Grupa 3"));

    table->setRecNo(1); // ID_GRUPY 2
    EXPECT_EQ(combo.currentText(), QStringLiteral("Grupa 2"));
    table->setRecNo(2); // ID_GRUPY 3
    EXPECT_EQ(combo.currentText(), QStringLiteral("Grupa 3"));
    EXPECT_EQ(groups.recNo(), 1); // filling the list did not move it

    // the user picks "Grupa 1"
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(table->state(), DataSetState::Edit);
    table->post();
    EXPECT_EQ(stored(2, "ID_GRUPY").toInt(), 1);
    EXPECT_EQ(combo.keyValue().toInt(), 1);

    // a new list row appears after the list is reopened
    db->execSql(QStringLiteral("INSERT INTO GRUPY VALUES (4, 'Grupa 4')"));
    // The row was added by SQL behind the open table, so the list learns of it from this refresh.
    // The current line is found again by its key, and "Grupa 1" stays chosen.
    groups.refresh();
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Grupa 1"));
    // Takes out the added group and sets row 2 back to group 3.
    db->execSql(QStringLiteral("DELETE FROM GRUPY WHERE ID = 4"));
    table->edit();
    table->fieldByName(QStringLiteral("ID_GRUPY"))->setAsInteger(3);
    table->post();
}

TEST_F(ControlsTest, LookupComboWithoutDataSourceKeepsThePickedKey)
{
    ListaGrup lista(db.get());
    k7::db::Table& groups = lista.groups;
    k7::DataLookupComboBox& combo = lista.combo;
    ASSERT_EQ(combo.count(), 3);
    EXPECT_TRUE(combo.currentText().isEmpty());

    // The argument is a key, not a position: key 2 stands at position 1. The pick below goes the
    // other way, from position 2 to key 3.
    combo.setKeyValue(2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Grupa 2"));
    combo.setCurrentIndex(2);
    emit combo.activated(2);
    EXPECT_EQ(combo.keyValue().toInt(), 3);
    // Reopening the list keeps the pick while it is still listed, and clears it when it is gone.
    groups.refresh();
    EXPECT_EQ(combo.currentText(), QStringLiteral("Grupa 3"));
    // A key that is not in the list shows as empty text.
    combo.setKeyValue(99);
    EXPECT_TRUE(combo.currentText().isEmpty());
    combo.setKeyValue(1);
    // Closing the list removes its lines, and the key set just before goes with them, as it is no
    // longer listed.
    groups.close();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(combo.keyValue().isNull());
}

TEST_F(ControlsTest, ImageShowsThePictureOfTheBlob)
{
    // Width and height differ, so a swapped size would be noticed. PNG keeps pixels exactly, which
    // allows the colour to be compared for equality.
    QImage picture(31, 17, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png, so the array holds the finished file once save()
    // returns.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    table->setRecNo(9);
    table->edit();
    table->fieldByName(QStringLiteral("LOGO"))->setAsBytes(png);
    table->post();

    k7::DataImage image;
    // With auto size on, the widget itself takes the picture's 31 by 17 pixels, which is checked
    // apart from the size of the image.
    image.setAutoSize(true);
    image.setDataSource(source.get());
    image.setDataField(QStringLiteral("LOGO"));
    EXPECT_EQ(image.image().size(), QSize(31, 17));
    EXPECT_EQ(image.image().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(image.size(), QSize(31, 17));

    table->setRecNo(8); // no picture
    EXPECT_TRUE(image.image().isNull());
    EXPECT_TRUE(image.pixmap().isNull());

    // not a picture: nothing shown
    table->edit();
    table->fieldByName(QStringLiteral("LOGO"))->setAsBytes("not a picture");
    table->post();
    EXPECT_TRUE(image.image().isNull());
}

TEST(Gauge, ProgressStaysInItsRangeAndCountsSteps)
{
    k7::Gauge gauge;
    gauge.setKind(k7::Gauge::Kind::Pie);
    gauge.setMaxValue(7);
    gauge.setProgress(0);
    // The spy is attached after the starting values are set, so it counts the seven steps and
    // nothing from the setup.
    QSignalSpy spy(&gauge, &k7::Gauge::progressChanged);
    for (int i = 0; i < 7; ++i)
        gauge.addProgress(1);
    EXPECT_EQ(gauge.progress(), 7);
    EXPECT_EQ(gauge.percentDone(), 100);
    EXPECT_EQ(spy.count(), 7);
    // At the maximum a further step leaves the value at 7.
    gauge.addProgress(1);
    EXPECT_EQ(gauge.progress(), 7);
    gauge.setProgress(3);
    // 3 of 7 is 42.86 percent, and the fraction is cut off, not rounded.
    EXPECT_EQ(gauge.percentDone(), 42);
    // The progress of 3 falls below the new minimum and is lifted to 5.
    gauge.setMinValue(5);
    EXPECT_EQ(gauge.progress(), 5);
    gauge.resize(60, 60);
    // grab() renders the widget into a pixmap without showing it, so the drawing code runs here.
    EXPECT_FALSE(gauge.grab().isNull()); // draws
}

TEST(SpinButton, ButtonsReportTheirClicks)
{
    k7::SpinButton spin;
    QSignalSpy up(&spin, &k7::SpinButton::upClicked);
    QSignalSpy down(&spin, &k7::SpinButton::downClicked);
    // Unequal numbers of clicks, two up and one down, would reveal signals that are crossed.
    spin.upButton()->click();
    spin.upButton()->click();
    spin.downButton()->click();
    EXPECT_EQ(up.count(), 2);
    EXPECT_EQ(down.count(), 1);
}

namespace {

// A form's handlers as the forms declare them: the control that fired is the Sender.
class Handlers : public QObject
{
public:
    // Senders in the order their handlers ran, so a test can check the order and the number of
    // calls as well as who called.
    QList<QObject*> senders;
    void clicked(QObject* sender) { senders << sender; }
};

} // namespace

TEST(Events, HandlersGetTheirControlAndRunOnlyForTheUsersActs)
{
    Handlers form;
    QToolButton button;
    QCheckBox box;
    QComboBox list, editable;
    QLineEdit edit;
    list.addItems({"a", "b"});
    editable.setEditable(true);
    editable.addItems({"0", "1"});
    k7::onClick(&button, &form, &Handlers::clicked);
    k7::onToggle(&box, &form, &Handlers::clicked);
    k7::onChange(&list, &form, &Handlers::clicked);
    k7::onChange(&editable, &form, &Handlers::clicked);
    k7::onChange(&edit, &form, &Handlers::clicked);

    // All five controls report to the same handler, so the list also shows that each connection
    // passes its own control.
    button.click();
    EXPECT_EQ(form.senders, QList<QObject*>{&button});
    box.setChecked(true); // toggled from code counts: the forms use it for state handlers
    // These two changes come from code and must leave no entry, in contrast to the check box
    // above.
    list.setCurrentIndex(1);
    edit.setText("code");
    // The parentheses around the list keep the preprocessor from splitting the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(form.senders, (QList<QObject*>{&button, &box})) << "setting a control in code ran its handler";

    form.senders.clear();
    emit list.activated(0);
    type(&edit, "x");
    // An editable combo reports when its text is finished, not at each letter: setText() alone
    // adds nothing, and editingFinished() adds one entry. The sender is the combo, not the line
    // edit inside it.
    editable.lineEdit()->setText("3");
    emit editable.lineEdit()->editingFinished();
    EXPECT_EQ(form.senders, (QList<QObject*>{&list, &edit, &editable}));

    // Lambdas, with or without the new state; the connection ends with the receiver.
    QList<bool> states;
    auto receiver = std::make_unique<QObject>();
    k7::onToggle(&box, receiver.get(), [&](bool on) { states << on; });
    k7::onClick(&button, receiver.get(), [&] { states << true; });
    // The box was ticked earlier in this test, so this is a real change and adds false; the button
    // click then adds true.
    box.setChecked(false);
    button.click();
    // Destroying the receiver cuts its connections, so the last click adds nothing. Without that
    // the lambda would go on writing to the list.
    receiver.reset();
    button.click();
    EXPECT_EQ(states, (QList<bool>{false, true}));
}

TEST(Events, AnExceptionOutOfAHandlerIsShownAndGoesNoFurther)
{
    // Catches the messages for as long as it lives, so no real box opens and waits for an answer.
    k7test::ScriptedMessages boxes;
    QObject form;
    QToolButton button;
    k7::onClick(&button, &form, [] { throw k7::Exception(QStringLiteral("Brak połączenia z bazą")); });
    // Qt does not support exceptions passing out of a slot through its signal code, so the wrapper
    // has to catch them and turn them into an error message.
    EXPECT_NO_THROW(button.click());
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Brak połączenia z bazą"));
    EXPECT_EQ(boxes->messages()[0].icon, k7::MessageIcon::Error);
}

TEST(RadioGroup, ChoosingFromCodeActsLikeAClickOnlyWhenTheChoiceChanges)
{
    k7::RadioGroup group(" Kwota ", {"netto", "brutto", "obie"}, nullptr, 2);
    QSignalSpy clicked(&group, &k7::RadioGroup::clicked);
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(group.items(), (QStringList{"netto", "brutto", "obie"}));
    EXPECT_EQ(group.itemIndex(), -1);
    // Positions run from 0 to 2; one past the end gives a null pointer.
    EXPECT_EQ(group.button(3), nullptr);

    struct Case
    {
        // clicks is the running total after the step, not the number the step adds.
        int set, chosen, clicks;
    };
    // The first 1 chooses and signals, the second changes nothing. 7 is beyond the end and becomes
    // the last position, 2. -1 clears the choice, which counts as a change the first time and not
    // the second.
    for (const Case c : {Case{1, 1, 1}, Case{1, 1, 1}, Case{7, 2, 2}, Case{-1, -1, 3}, Case{-1, -1, 3}}) {
        group.setItemIndex(c.set);
        EXPECT_EQ(group.itemIndex(), c.chosen) << c.set;
        EXPECT_EQ(clicked.count(), c.clicks) << c.set;
        // With -1 no button may stay checked. Exclusive radio buttons do not let the checked one
        // be cleared directly, so this state needs its own check.
        for (int i = 0; i < group.count(); ++i)
            EXPECT_EQ(group.button(i)->isChecked(), i == c.chosen);
    }
    group.button(0)->click(); // the user's click
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_EQ(clicked.count(), 4);

    k7::RadioGroup empty("", {});
    // With no items there is no position to fall back on, so the choice stays at -1.
    empty.setItemIndex(0);
    EXPECT_EQ(empty.itemIndex(), -1);
}

// A long name in a narrow editable combo is shown from its beginning however it got there; while the
// user types, the cursor stays where the typing is.
TEST(ComboText, ALongTextShowsFromItsBeginningExceptWhileTyped)
{
    const QString dluga = QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe Zażółć gęślą jaźń");
    QWidget okno;
    auto* uklad = new QHBoxLayout(&okno);
    auto* combo = new QComboBox(&okno);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("Krótka"), dluga, dluga + QStringLiteral(" II")});
    // The width is far too small for the long name, so the cursor position decides which part of
    // it is visible.
    combo->setFixedWidth(120);
    auto* obok = new QLineEdit(&okno);
    uklad->addWidget(combo);
    uklad->addWidget(obok);
    k7::showTextFromStart(combo);
    okno.show();
    // A widget has the keyboard focus only in an active window, and the checks below depend on
    // focus coming and going.
    QApplication::setActiveWindow(&okno);
    QLineEdit* edit = combo->lineEdit();

    combo->setEditText(dluga);
    EXPECT_EQ(edit->cursorPosition(), 0) << "text set in code";
    combo->setCurrentIndex(2);
    EXPECT_EQ(edit->cursorPosition(), 0) << "item chosen in code";

    combo->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    // From position 2 Up leads to position 1, the long name without " II".
    QTest::keyClick(combo, Qt::Key_Up); // the user steps to another item
    ASSERT_EQ(combo->currentText(), dluga);
    EXPECT_EQ(edit->cursorPosition(), 0) << "item chosen by the user";

    edit->end(false);
    // The keys go to the combo, which passes them on to its line edit.
    type(combo, QStringLiteral(" sp. z o.o."));
    EXPECT_EQ(edit->text(), dluga + QStringLiteral(" sp. z o.o."));
    EXPECT_EQ(edit->cursorPosition(), edit->text().size()) << "typing is not disturbed";
    // Leaving the box ends the typing, and the cursor returns to the start.
    obok->setFocus();
    EXPECT_EQ(edit->cursorPosition(), 0) << "focus gone";

    QComboBox staly;
    staly.addItem(dluga);
    k7::showTextFromStart(&staly); // no line edit: nothing to do
    EXPECT_EQ(staly.lineEdit(), nullptr);
}
