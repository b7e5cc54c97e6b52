// The loaded texts of the two lexicons of the Polish transcriber ("" when
// not loaded); read by the task's open hook. Inside the component only.
#pragma once

namespace pol {

const char* php_dict_text();
const char* php_dips_text();

} // namespace pol
