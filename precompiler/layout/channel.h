// The layout module uses the phases' shared channel and table helpers
// (precompiler/common/channel.h) under its own namespace.
#pragma once

#include "precompiler/common/channel.h"

namespace ybrw::layout {

using ybrw::Channel;
using ybrw::Table;

}  // namespace ybrw::layout
