// Which display adapter the host asks for.
#pragma once

namespace a2 {

enum class AdapterChoice { EgaEnhanced, Ega, Cga };

}  // namespace a2
