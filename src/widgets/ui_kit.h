#pragma once

// The plain building blocks that many screens share.
#include "widgets/empty_state.h"          // EmptyState
#include "widgets/section_header.h"       // SectionHeader
#include "widgets/sheet_grabber.h"        // SheetGrabber
#include "widgets/themed_list_section.h"  // ThemedListSection
