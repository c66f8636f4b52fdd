// The stock icons as pictures: each IDI_* number draws what its name says
// (checked at telling points by colour), and nothing else is a stock icon.
#include <gtest/gtest.h>

#include "icon_looks.h"
#include "stock_icons.h"

using namespace varngl_platform;

namespace {

TEST(StockIcons, EachDrawsWhatItsNameSays) {
  for (const icon_looks::Look& look : icon_looks::StockLooks()) {
    const StockIcon* icon = FindStockIcon(look.id);
    ASSERT_NE(icon, nullptr) << look.what;
    IconPicture picture = DrawStockIcon(*icon);
    EXPECT_EQ(icon_looks::Mismatches(look, picture.width, picture.height, picture.pixels), "") << look.what;
  }
}

TEST(StockIcons, HandlesAreTheirEntriesAndOtherNumbersAreNone) {
  for (const icon_looks::Look& look : icon_looks::StockLooks()) {
    const StockIcon* icon = FindStockIcon(look.id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->id, look.id);
    EXPECT_EQ(StockIconOfHandle(icon), icon);
  }
  for (uintptr_t id : {uintptr_t{0}, uintptr_t{32511}, uintptr_t{32519}, uintptr_t{32640}, uintptr_t{0x10000}}) {
    EXPECT_EQ(FindStockIcon(id), nullptr) << id;
  }
  int notAnIcon = 0;
  EXPECT_EQ(StockIconOfHandle(&notAnIcon), nullptr);
  EXPECT_EQ(StockIconOfHandle(nullptr), nullptr);
}

}  // namespace
