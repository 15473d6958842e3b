/*
 * Checks what callers get back from message boxes, input boxes and file dialogs, without a user at
 * the screen. The scripted tests put a ScriptedMessages object in place of the current
 * MessageService, queue answers in it, call the free functions or the instance, then read what was
 * recorded. The widget tests call a WidgetMessageService of their own, which opens real dialogs.
 * Since such a call blocks until its dialog closes, each of these tests first queues a zero timer,
 * which fires in the dialog's own event loop, inspects or fills the dialog and closes it.
 */
#include "platform/system/Exception.h"
#include "platform/widgets/MessageService.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace k7;

namespace {

TEST(ScriptedMessages, AnswersFromTheQueueThenByDefault)
{
    k7test::ScriptedMessages boxes;
    // Answers are used in the order they were queued: the first box gets No, the second Cancel,
    // and from the third on the queue is empty.
    boxes->answer(MessageButton::No);
    boxes->answer(MessageButton::Cancel);

    const auto yesNoCancel = MessageButton::Yes | MessageButton::No | MessageButton::Cancel;
    EXPECT_EQ(messageBox("Pytanie", "Zapisać?", MessageIcon::Question, yesNoCancel), MessageButton::No);
    EXPECT_EQ(messageBox("Pytanie", "Na pewno?", MessageIcon::Question, yesNoCancel), MessageButton::Cancel);
    // Queue empty: the box's default button, else OK, else Yes.
    EXPECT_EQ(messageBox("Pytanie", "a", MessageIcon::Question, yesNoCancel, MessageButton::No),
              MessageButton::No);
    EXPECT_EQ(messageBox("Uwaga", "b", MessageIcon::Warning, MessageButton::Ok | MessageButton::Cancel),
              MessageButton::Ok);
    // This box has neither a default button nor OK, so the choice falls to Yes.
    EXPECT_EQ(messageBox("Pytanie", "c", MessageIcon::Question, MessageButton::Yes | MessageButton::No),
              MessageButton::Yes);
    // A default answer applies where the box offers it.
    boxes->setDefaultAnswer(MessageButton::No);
    EXPECT_EQ(messageBox("Pytanie", "d", MessageIcon::Question, MessageButton::Yes | MessageButton::No),
              MessageButton::No);
    // No is still the default answer here, but the box offers only OK, so OK is returned.
    EXPECT_EQ(messageBox("Info!", "e", MessageIcon::Information, MessageButton::Ok), MessageButton::Ok);

    const auto records = boxes->messages();
    // Boxes answered from the queue and boxes answered by default are both recorded, in call
    // order: two queued plus five defaults.
    ASSERT_EQ(records.size(), 7);
    EXPECT_EQ(records[0].caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(records[0].text, QStringLiteral("Zapisać?"));
    EXPECT_EQ(records[0].icon, MessageIcon::Question);
    EXPECT_EQ(records[0].buttons, yesNoCancel);
    EXPECT_EQ(records[0].answer, MessageButton::No);
    EXPECT_EQ(boxes->texts(), (QStringList{"Zapisać?", "Na pewno?", "a", "b", "c", "d", "e"}));
}

TEST(ScriptedMessages, InputBoxesAndFileDialogs)
{
    k7test::ScriptedMessages boxes;
    boxes->answerInput("12,50");
    boxes->cancelInput();
    boxes->answerPath("/tmp/archiwum.zip");

    QString text = "start";
    EXPECT_TRUE(inputQuery("Kwota", "Podaj kwotę:", text));
    EXPECT_EQ(text, QStringLiteral("12,50"));
    EXPECT_FALSE(inputQuery("Kwota", "Podaj kwotę:", text));
    EXPECT_EQ(text, QStringLiteral("12,50")); // a cancelled box leaves the text as it was
    // The two input answers are used up, so this box counts as cancelled. The path queued above is
    // not taken for it and is still there for the save dialog.
    EXPECT_FALSE(inputQuery("Kwota", "bez odpowiedzi", text));

    auto& s = MessageService::instance();
    EXPECT_EQ(s.saveFileName("Zapisz", "/tmp", "*.zip"), QStringLiteral("/tmp/archiwum.zip"));
    EXPECT_EQ(s.existingDirectory("Katalog", "/tmp"), QString()); // nothing queued: cancelled

    const auto& r = boxes->records();
    // Cancelled and unanswered calls are recorded too: indexes 0 to 2 are the input boxes, 3 the
    // save dialog, 4 the folder dialog.
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].kind, MessageRecord::Kind::Input);
    EXPECT_EQ(r[0].text, QStringLiteral("Podaj kwotę:"));
    EXPECT_EQ(r[3].kind, MessageRecord::Kind::SaveFile);
    EXPECT_EQ(r[3].filter, QStringLiteral("*.zip"));
    EXPECT_EQ(r[4].kind, MessageRecord::Kind::Directory);
    // messages() covers message boxes only, so it stays empty although records() has five entries.
    EXPECT_TRUE(boxes->messages().isEmpty());
}

TEST(ScriptedMessages, PlainAndErrorBoxesUseTheApplicationTitle)
{
    k7test::ScriptedMessages boxes;
    showMessage("Proszę wybrać fakturę");
    showException(EDatabaseError("table unknown"));
    const auto r = boxes->messages();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].caption, MessageService::applicationTitle());
    EXPECT_EQ(r[0].icon, MessageIcon::None);
    EXPECT_EQ(r[0].buttons, MessageButtons(MessageButton::Ok));
    // The expected text comes from an exception that lacks the words "table unknown", so the check
    // fails if that detail shows up in the box.
    EXPECT_EQ(r[1].text, failureText(EDatabaseError(QString())));
    EXPECT_EQ(r[1].icon, MessageIcon::Error);
}

TEST(ScriptedMessages, GuardRestoresThePreviousService)
{
    MessageService* outer = &MessageService::instance();
    {
        k7test::ScriptedMessages a;
        {
            k7test::ScriptedMessages b;
            messageBox("Uwaga", "inner", MessageIcon::Warning, MessageButton::Ok);
            EXPECT_EQ(b->texts(), QStringList{"inner"});
        }
        // The inner guard is gone by now, so this box must reach the outer one, whose list then
        // holds "outer" alone.
        messageBox("Uwaga", "outer", MessageIcon::Warning, MessageButton::Ok);
        EXPECT_EQ(a->texts(), QStringList{"outer"});
    }
    EXPECT_EQ(&MessageService::instance(), outer);
}

// The widget service shows a real box with Polish buttons and returns the one pressed.
TEST(WidgetMessages, ShowsPolishButtonsAndReturnsThePressedOne)
{
    WidgetMessageService service;
    QStringList seen;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Must be queued before message(), which does not return while the box is open. The findings
    // are copied to locals because the box is examined only while it is up.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        // The click ends the box, so it comes after the captions have been collected.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QLatin1String("Nie"))
                b->click();
    });
    const auto answer = service.message("Pytanie", "Czy usunąć?", MessageIcon::Question,
                                        MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    EXPECT_EQ(answer, MessageButton::No);
    EXPECT_EQ(caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(icon, QMessageBox::Question);
    // The order of buttons in a QMessageBox depends on the platform style, so the captions are
    // compared sorted.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"Anuluj", "Nie", "Tak"}));
}

TEST(WidgetMessages, ClosedBoxCountsAsCancel)
{
    WidgetMessageService service;
    // No button is clicked here: reject() ends the box, and the caller still gets one of the
    // offered buttons.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    EXPECT_EQ(service.message("Uwaga", "x", MessageIcon::Warning, MessageButton::Ok | MessageButton::Cancel),
              MessageButton::Cancel);
}

// A splash stays on top of every window: while a box or dialog is up it steps aside (other windows do
// not), and it is back when the dialog closes.
TEST(WidgetMessages, ASplashStepsAsideWhileADialogIsUp)
{
    WidgetMessageService service;
    const std::pair<const char*, std::function<void()>> dialogi[] = {
        {"message box",
         [&] { service.message("Info!", "Brak danych", MessageIcon::Information, MessageButton::Ok); }},
        {"input box",
         [&] {
             QString t;
             service.inputQuery("Hasło", "Hasło:", t);
         }},
        {"file dialog", [&] { service.openFileName("Otwórz", QDir::tempPath(), "Obrazy (*.jpg)"); }},
    };
    for (const auto& [nazwa, pokaz] : dialogi) {
        QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        splash.resize(200, 100);
        splash.show();
        QWidget okno;
        okno.show();
        // The starting values are the opposite of what is expected, so a timer callback that never
        // ran fails the checks instead of passing unnoticed.
        bool dialogWidac = false;
        bool splashWidac = true;
        bool oknoWidac = false;
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            dialogWidac = dlg && dlg->isVisible();
            splashWidac = splash.isVisible();
            oknoWidac = okno.isVisible();
            // Called by slot name because the three dialogs are known here only as QWidget.
            // Without it pokaz() would keep waiting.
            if (dlg)
                QMetaObject::invokeMethod(dlg, "reject");
        });
        pokaz();
        EXPECT_TRUE(dialogWidac) << nazwa;
        EXPECT_FALSE(splashWidac) << nazwa;
        EXPECT_TRUE(oknoWidac) << nazwa;
        EXPECT_TRUE(splash.isVisible()) << nazwa << ": back after the dialog";
    }
}

TEST(WidgetMessages, InputQueryReturnsTheTypedText)
{
    WidgetMessageService service;
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        auto* edit = dlg->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // The text has to be in the field before accept closes the dialog, as inputQuery hands
        // back what was typed.
        edit->setText(QStringLiteral("nowa wartość"));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    QString text = "stara";
    EXPECT_TRUE(service.inputQuery("Tytuł", "Tekst:", text));
    EXPECT_EQ(text, QStringLiteral("nowa wartość"));
}

} // namespace
