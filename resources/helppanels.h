#pragma once

/**
 * Help panels: anchors of the help file, by number. Menu items use the panel of their command id
 * (2000 to 2500); controls and windows use the panels below.
 */
namespace HelpPanels {

inline constexpr int kFrameWindow = 1100;       // the main window
inline constexpr int kPerformanceDialog = 1101;
inline constexpr int kRouteDialog = 1102;
inline constexpr int kPreferencesDialog = 1103;
inline constexpr int kKeys = 2601;

// Graph windows.
inline constexpr int kBodyGraph = 1104;     // weight and heart-rate graphs
inline constexpr int kRouteGraph = 1105;    // route times graph
inline constexpr int kDistanceGraph = 1110; // the date summary's graph of its distances

// The other frame windows, each with a section of its own.
inline constexpr int kPerformancesWindow = 1106;
inline constexpr int kRoutesWindow = 1107;
inline constexpr int kDateSummary = 1108;
inline constexpr int kRouteSummary = 1109;

// Route dialog controls.
inline constexpr int kRouteName = 3001;
inline constexpr int kRouteDistance = 3002;
inline constexpr int kRouteRating = 3003;
inline constexpr int kRouteDescription = 3004;
inline constexpr int kRouteNew = 3005;
inline constexpr int kRouteSave = 3006;
inline constexpr int kRoutePaceUnits = 3007;

// Performance dialog controls.
inline constexpr int kPerformanceDate = 3101;
inline constexpr int kPerformanceRoute = 3102; // the route box and its list
inline constexpr int kPerformanceTime = 3103;
inline constexpr int kPerformanceTemperature = 3104;
inline constexpr int kPerformanceEffort = 3105;
inline constexpr int kPerformanceWeight = 3106;
inline constexpr int kPerformanceHeartRate = 3107;
inline constexpr int kPerformanceNotes = 3108;
inline constexpr int kPerformanceNew = 3109;

// Preferences dialog controls.
inline constexpr int kPreferencesUnits = 3200;
inline constexpr int kPreferencesOk = 3201;
inline constexpr int kPreferencesMatch = 3202;

} // namespace HelpPanels
