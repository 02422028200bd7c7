#pragma once

namespace obi {

// Registers the menu handlers of every subsystem's windows, in layer order;
// the desktop program and the window tests call it once before the main
// window is built.
void alle_aktionen_anmelden();

} // namespace obi
