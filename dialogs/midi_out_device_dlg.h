// MIDI Output Device: the output devices by name, the mapper first; the chosen device's id.
#pragma once

#include <string>
#include <vector>

#include "dialogs/engine/dialog_base.h"

namespace ko::dlg {

// The MIDI output devices the program can open: ids 0..Count()-1 and the mapper.
class IMidiDeviceNames {
public:
    virtual ~IMidiDeviceNames() = default;
    virtual int Count() = 0;
    // The device's name; kMidiMapperId for the mapper. False for a device that does not exist.
    virtual bool Describe(int device, std::string& name) = 0;
};

inline constexpr int kMidiMapperId = 0xFFFF;

class CMidiOutDeviceDlg : public DialogBase {
public:
    enum { IDD = 154 };
    enum : int { kIdList = 105 };
    explicit CMidiOutDeviceDlg(IMidiDeviceNames& devices);

    int m_nDevice = 0;  // in and out; kMidiMapperId (or -1) is the mapper

protected:
    bool OnInitDialog() override;
    void DeclareBindings(Bindings& b) override;
    std::vector<OkCheck> Checks() override;
    void AfterOk() override;

private:
    IMidiDeviceNames& m_devices;
    std::vector<std::string> m_names;
    std::vector<int> m_ids;  // the device of each row
    int m_nSelection = -1;
};

}  // namespace ko::dlg
