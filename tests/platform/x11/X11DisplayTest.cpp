/*
 * Checks the connection test and its error text with a running server, with a display that should
 * have none, and with DISPLAY unset.
 */
#include "platform/x11/X11Display.h"

#include "support/XvfbServer.h"

#include <gtest/gtest.h>

using namespace pastiva;

TEST(X11Display, ConnectsOnlyWhereAServerRuns)
{
    QString error;
    {
        // The scope ends this server before DISPLAY changes.
        test::XvfbServer server;
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        EXPECT_TRUE(x11::canConnectToDisplay(&error)) << error.toStdString();
    }
    qputenv("DISPLAY", ":999");
    EXPECT_FALSE(x11::canConnectToDisplay(&error));
    EXPECT_TRUE(error.contains(u":999"));
    qunsetenv("DISPLAY");
    EXPECT_FALSE(x11::canConnectToDisplay(&error));
    EXPECT_TRUE(error.contains(u"DISPLAY is not set"));
}
