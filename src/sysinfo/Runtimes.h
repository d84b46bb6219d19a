#pragma once
// Which version of a runtime is installed, from what HKEY_LOCAL_MACHINE
// holds. Each detector reads the program's own (32-bit) view and the 64-bit
// view and reports the better of what it finds: on 64-bit Windows a runtime
// registers in the view of its own build (a 64-bit Java or Acrobat Reader
// only in the 64-bit view, a 32-bit one only in the 32-bit view, the .NET
// Framework and the SQL Server runtimes in one or both). On 32-bit Windows
// both views are the one registry.
//
// Values of another type than expected count as missing: the step that
// reads them does not apply, and the later steps still run.
#include <cstdint>
#include <string>

namespace qz {

class IRegistry;

// .NET Framework code 0 ("1.0") to 9 ("4.5"); -1 when none is found.
std::int32_t GetDotNetVersion(IRegistry& registry);
// Internet Explorer's "Version" text as stored, from the program's own view
// or else the 64-bit view (64-bit Windows has both browsers, of one
// version); "" when none is found or the value is no text.
std::string GetIEVersion(IRegistry& registry);
// Acrobat Reader as major.digit from the names of the product's sub-keys;
// "5.0" when the product key is missing, "0.0" when no sub-key name is a
// number.
std::string GetAcrobatReaderVersion(IRegistry& registry);
// Java as "d.d" from the names of the product's sub-keys; "1.0" when the
// product key is missing, "0.0" when no sub-key name starts with one.
std::string GetJavaVersion(IRegistry& registry);
// SQL Server Compact code 0 ("3.5") to 3 ("4.0"); -1 when none is found.
std::int32_t GetSqlCompactVersion(IRegistry& registry);
// SQL Server Express code 0 ("2005") to 7 ("2008 R2"); -1 when none is found.
std::int32_t GetSqlExpressVersion(IRegistry& registry);

}  // namespace qz
