#pragma once
// The error boundary: an exception that reaches the end of an event handler or of a window's
// create handler is shown in the error box (titled with the application title) and the
// program goes on. No exception crosses Qt's event loop.
//
// Handlers are best run through RunGuarded or connected through Guarded, which catch at the
// handler's own edge. VantoroApplication::notify is the net under everything else (virtual
// event handlers such as keyPressEvent), so that nothing escapes the event loop.
#include <QApplication>
#include <QString>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vantoro {

class VantoroApplication : public QApplication {
    Q_OBJECT
public:
    VantoroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows `text` in the error box. From a thread other than the interface thread the box is
// shown later by the interface thread. Without an application object the text goes to stderr.
void ShowErrorBox(const QString& text);
// Exception texts are bytes: UTF-8 when they are valid UTF-8, else the program's GBK text.
void ShowErrorBox(std::string_view text);
void ShowErrorBox(const char* text);

// Runs `body`; an exception leaving it is shown in the error box and the rest of `body` is
// skipped. True when `body` ran to its end.
bool RunGuarded(const std::function<void()>& body);

// Wraps a handler for QObject::connect so that it runs under RunGuarded. The handler takes
// the signal's arguments or none:
//   connect(button, &QPushButton::clicked, this, Guarded([this] { suiButton1Click(); }));
//   connect(button, &QPushButton::clicked, this, Guarded(this, &TForm5::suiButton1Click));
template <typename F>
auto Guarded(F handler) {
    return [handler = std::move(handler)](auto&&... args) mutable -> void {
        RunGuarded([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                std::invoke(handler, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler);
        });
    };
}

template <typename Object, typename Method>
    requires std::is_member_function_pointer_v<Method>
auto Guarded(Object* object, Method method) {
    return [object, method](auto&&... args) -> void {
        RunGuarded([&] {
            if constexpr (std::is_invocable_v<Method, Object*, decltype(args)...>)
                std::invoke(method, object, std::forward<decltype(args)>(args)...);
            else
                std::invoke(method, object);
        });
    };
}

}  // namespace vantoro
