/*
 * Lists the MIDI output devices by name with the mapper first, preselects the row of m_nDevice,
 * and on OK writes back the chosen row's device id. Names and ids are kept in two parallel vectors
 * that are rebuilt each time the dialog opens.
 */
#include "dialogs/midi_out_device_dlg.h"


namespace ko::dlg {

namespace {

using M = CMidiOutDeviceDlg;

const DialogTemplate kDeviceTemplate = [] {
    DialogTemplate t;
    t.templateId = M::IDD;
    t.caption = "MIDI Output Device";
    t.messageCaption = "MIDI Device";
    t.controls = {{M::kIdList, Ctl::List, "", -1, 0, 40}};
    return t;
}();

}  // namespace

CMidiOutDeviceDlg::CMidiOutDeviceDlg(IMidiDeviceNames& devices)
    : DialogBase(kDeviceTemplate), m_devices(devices) {}

void CMidiOutDeviceDlg::DeclareBindings(Bindings& b) { b.List(kIdList, m_names, m_nSelection); }

bool CMidiOutDeviceDlg::OnInitDialog() {
    m_names.clear();
    m_ids.clear();
    m_nSelection = -1;
    const int count = m_devices.Count();
    for (int id = 0; id < count; ++id) {
        std::string name;
        // Ids that Describe rejects are skipped, so a row number and a device id can differ; m_ids
        // keeps the mapping between them.
        if (!m_devices.Describe(id, name)) continue;
        if (id == m_nDevice) m_nSelection = static_cast<int>(m_names.size());
        m_names.push_back(name);
        m_ids.push_back(id);
    }
    std::string mapper;
    if (m_devices.Describe(kMidiMapperId, mapper)) {
        m_names.insert(m_names.begin(), mapper);
        m_ids.insert(m_ids.begin(), kMidiMapperId);
        // Inserting the mapper at row 0 moves every device row down by one; for example, device 2
        // at row 1 moves to row 2.
        if (m_nSelection >= 0) ++m_nSelection;
        // The mapper row is selected for kMidiMapperId or -1; if there is no mapper, -1 leaves no
        // selection and OK refuses.
        if (m_nDevice == kMidiMapperId || m_nDevice == -1) m_nSelection = 0;
    }
    return DialogBase::OnInitDialog();
}

std::vector<OkCheck> CMidiOutDeviceDlg::Checks() {
    return {OkCheck::Refuse(
        [this] { return m_nSelection < 0 || m_nSelection >= static_cast<int>(m_ids.size()); },
        "Please select an item")};
}

// Relies on the check above to have kept m_nSelection within m_ids.
void CMidiOutDeviceDlg::AfterOk() { m_nDevice = m_ids[static_cast<size_t>(m_nSelection)]; }

}  // namespace ko::dlg
