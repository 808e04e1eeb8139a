#pragma once
// The page rules in one include: selection and order, grouping and tallies,
// empty-page messages and drop positions.

#include "QiroCore/Rules/EmptyPageMessage.h"
#include "QiroCore/Rules/InsertionIndex.h"
#include "QiroCore/Rules/PageGrouping.h"
#include "QiroCore/Rules/PageSelection.h"
