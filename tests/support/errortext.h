#pragma once

// The text of the CError a piece of code raises, for the tests of what is refused and why.

#include "platform/cerror.h"

#include <QString>

/** Runs `body`, which must raise CError, and returns the error's text. */
template <typename Body>
QString errorText(Body&& body)
{
    try {
        body();
    } catch (const CError& error) {
        return error.text();
    }
    return QStringLiteral("<no CError raised>");
}
