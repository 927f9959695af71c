/*
 * Fills a graph with either the weights or the heart rates that a date key selects, and words its
 * captions, window title and help panel to match.
 */
#include "graphs/bodygraphsetup.h"

#include "graphs/performancegraph.h"
#include "platform/widgets/commandmenu.h"
#include "resources/helppanels.h"
#include "resources/strings.h"

namespace BodyGraphSetup {

void fill(PerformanceGraph& graph, const PerformancesFile& file, const DateKey& key, GraphPoints::BodyValue value)
{
    // Any value other than Weight takes the heart-rate wording, so a further BodyValue would be
    // captioned and titled as heart rate.
    const bool weight = value == GraphPoints::BodyValue::Weight;
    graph.setCaptions(Strings::text(Strings::Performances), Strings::text(Strings::DateHeading),
                      weight ? QStringLiteral("Weight") : QStringLiteral("Heart rate"));
    graph.setValueFormat(GraphValueFormat::Number);
    graph.setPoints(GraphPoints::bodyPoints(file, key, value));
    const QString titleWord = weight ? QStringLiteral("Weight graph") : QStringLiteral("Heart rate graph");
    graph.setWindowTitle(titleWord + Strings::text(Strings::For) + DateKeys::dateKeyLabel(key));
    CommandMenu::setHelpPanel(&graph, HelpPanels::kBodyGraph);
}

} // namespace BodyGraphSetup
