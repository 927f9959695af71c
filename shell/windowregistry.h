#pragma once

#include "shell/windowcontext.h"
#include "shell/windowrequest.h"

#include <functional>
#include <map>

class QWidget;

/**
 * The factories of the program's windows, keyed by the kind of request each one answers. Every
 * window folder registers the kinds it opens; the main window looks them up. A kind that no
 * folder has registered is not there, and a request for it does nothing.
 */
class WindowRegistry final {
public:
    /** How long a window may stay: until another log is loaded, or until the program ends. */
    enum class Lifetime { UntilLoad, UntilQuit };

    /** Makes the window for a request and shows it, or brings back the one already open; may give none. */
    using Factory = std::function<QWidget*(const WindowContext& context, const WindowRequest& request)>;

    struct Entry {
        Lifetime lifetime = Lifetime::UntilQuit;
        Factory create;
    };

    /** Registers the factory of `kind`; a second registration of a kind replaces the first. */
    void add(WindowRequest::Kind kind, Lifetime lifetime, Factory create);
    /** The entry of `kind`, or none. */
    const Entry* find(WindowRequest::Kind kind) const;

private:
    std::map<WindowRequest::Kind, Entry> m_entries;
};
