#pragma once

// The plain building blocks that many screens share.
#include "kit/empty_state.h"          // EmptyState
#include "kit/section_header.h"       // SectionHeader
#include "kit/sheet_grabber.h"        // SheetGrabber
#include "kit/themed_list_section.h"  // ThemedListSection
