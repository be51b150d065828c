/*
 * Catches exceptions at the edge of event handling and shows their text in the error box.
 * RunGuarded and VantoroApplication::notify both hand what they caught to ShowCaught, which gets
 * the text and calls ShowErrorBox. That function picks the way out: stderr without an application
 * object, the event queue from another thread, otherwise the dialogs in use.
 */
#include "platform/gui/ErrorBoundary.h"

#include <QEvent>
#include <QMetaObject>
#include <QThread>
#include <cstdio>
#include <exception>

#include "platform/gui/Dialogs.h"
#include "platform/gui/Text8.h"

namespace vantoro {

namespace {

bool OnInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void ShowCaught(const std::exception_ptr& caught) {
    try {
        // Rethrowing gives access to the exception behind the pointer, so that the handlers below
        // can sort it by type.
        std::rethrow_exception(caught);
    } catch (const std::exception& e) {
        ShowErrorBox(e.what());
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

}  // namespace

VantoroApplication::VantoroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VantoroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The handler ran and failed: the event counts as handled, so it is not passed on
        // to other receivers.
        if (event) event->accept();
        ShowCaught(std::current_exception());
        return true;
    }
}

void ShowErrorBox(const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    if (!OnInterfaceThread()) {
        // The text is captured by value because the caller may have gone on before the queued call
        // runs; that call then passes the thread check.
        QMetaObject::invokeMethod(app, [text] { ShowErrorBox(text); }, Qt::QueuedConnection);
        return;
    }
    // Showing the box must not raise again: a failing box is reported on stderr instead.
    try {
        CurrentDialogs().ShowError(ApplicationTitle(), text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s (%s)\n", text.toLocal8Bit().constData(), e.what());
    } catch (...) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

void ShowErrorBox(std::string_view text) { ShowErrorBox(FromUtf8OrText8(text)); }

// Null becomes an empty text, since a string_view must not be built from a null pointer.
void ShowErrorBox(const char* text) { ShowErrorBox(std::string_view(text ? text : "")); }

bool RunGuarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        ShowCaught(std::current_exception());
        return false;
    }
}

}  // namespace vantoro
