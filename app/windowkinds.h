#pragma once

class WindowRegistry;

/** Registers the windows of every window folder: the one list to extend when a folder is added. */
void registerWindowKinds(WindowRegistry& registry);
