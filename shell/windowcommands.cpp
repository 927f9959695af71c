#include "shell/windowcommands.h"

#include "resources/commands.h"

#include <QString>

#include <array>

namespace WindowCommands {

namespace {

using namespace Commands;
using Kind = WindowRequest::Kind;

/** Where a command is given: anywhere in its window, or on a row, asking for that row's route. */
enum class Given { Anywhere, OnRow };

/** A window command that the shared submenus leave to the windows that offer it. */
constexpr int NoMenu = 0;

/** A line of the command table that opens a window. */
struct WindowCommand {
    int command;
    Kind kind;
    Given given;
    /** The shared submenu that lists the command, or NoMenu. */
    int menu;
    const char* text;
};

#define KORVALO_NOT_A_WINDOW(NAME, ID, HINT)
#define KORVALO_WINDOW_COMMAND(NAME, ID, HINT, KIND, GIVEN, MENU, TEXT) \
    WindowCommand{.command = NAME, .kind = Kind::KIND, .given = Given::GIVEN, .menu = MENU, .text = TEXT},

constexpr std::array kWindowCommands{KORVALO_COMMANDS(KORVALO_NOT_A_WINDOW, KORVALO_WINDOW_COMMAND)};

#undef KORVALO_NOT_A_WINDOW
#undef KORVALO_WINDOW_COMMAND

/** The submenu `head` called `text`, listing the window commands of the table that it holds. */
CommandMenuItem sharedMenu(int head, const QString& text)
{
    CommandMenuItem menu{head, text, {}};
    for (const WindowCommand& command : kWindowCommands) {
        if (command.menu == head)
            menu.submenu.push_back(CommandMenuItem{command.command, QString::fromLatin1(command.text), {}});
    }
    return menu;
}

} // namespace

std::optional<WindowRequest> requestFor(int command, const DateKey& key, std::optional<quint16> rowRoute, QWidget* owner)
{
    for (const WindowCommand& binding : kWindowCommands) {
        if (binding.command != command)
            continue;
        const bool onRow = binding.given == Given::OnRow;
        if (onRow && !rowRoute)
            return std::nullopt;
        return WindowRequest{
            .kind = binding.kind,
            .key = key,
            .route = onRow ? rowRoute : std::nullopt,
            .performanceIndex = -1,
            .owner = owner,
        };
    }
    return std::nullopt;
}

CommandMenuItem createMenu()
{
    return sharedMenu(CreateMenu, QStringLiteral("~Create"));
}

CommandMenuItem summaryMenu()
{
    return sharedMenu(SummaryMenu, QStringLiteral("~Summary"));
}

CommandMenuItem graphMenu()
{
    return sharedMenu(GraphMenu, QStringLiteral("~Graph"));
}

} // namespace WindowCommands
