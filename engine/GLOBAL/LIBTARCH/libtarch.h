// The tree library in one include: cells, entry lists, named trees, nodes
// and links. Used by the pre-processing frame and the language modules.
#pragma once

#include "tarch_cell.h"
#include "tarch_dlist.h"
#include "tarch_entry.h"
#include "tarch_node.h"
#include "tarch_report.h"
