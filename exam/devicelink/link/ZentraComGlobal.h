#pragma once
// The program's one device link, set by the main window when it creates
// the link and never changed afterwards. The pointer carries the class's
// name, so where both are visible the type is spelled `class ZentraCom`
// (e.g. `::ZentraCom = new class ZentraCom(this, true, host, port);`).
class ZentraCom;
extern class ZentraCom* ZentraCom;
