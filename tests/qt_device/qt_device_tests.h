#pragma once

#include <QObject>
#include <memory>

// The QtTest classes of test_qt_device.
std::unique_ptr<QObject> MakeDeviceMenuTest();
std::unique_ptr<QObject> MakeSendWindowTest();
