#pragma once
#include <ostream>

#include "IniDocument.h"

namespace qzpack {

// Writes what the setup program will do with a package's setup.ini, as it
// reads it: the pages it shows (the language page when the package has more
// than one language file), where it installs, the finish page's offers, the
// uninstaller, and each line of the action sections ([Shortcuts],
// [Registry], [INI], [Extensions], [Environments], [Others], [Commands],
// [Variables]) in plain words. A line that the setup program passes over
// (a wrong number of fields, an unknown kind, mode or stage) is listed as
// passed over, with the reason.
void DescribePackage(const IniDocument& setupIni, int languageFiles, std::ostream& out);

}  // namespace qzpack
