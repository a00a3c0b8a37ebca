'''A fake BlueZ for facematch's tests and joypad simulator (a python3-dbusmock template).

One adapter (/org/bluez/hci0) and simulated joypads that speak the Nordic UART Service:
  esp32   advertises "Vesper Joypad"; after notifications are enabled it sends "Version 1.4.2",
          then "K" every keep-alive period; answers "CA" with "C" and then disconnects.
  nordic  advertises "Vesper-01"; sends only what it is told to.
Joypads appear when discovery starts. The test drives them through org.facematch.FakeBluez on /.

Parameters (JSON): {"joypads": [{"kind": "esp32", "address": "..."}, ...],
                    "adapter": true, "keepalive": 2.0}
'''

import dbus
from gi.repository import GLib

from dbusmock import OBJECT_MANAGER_IFACE, mockobject

BUS_NAME = 'org.bluez'
MAIN_OBJ = '/'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

ADAPTER_IFACE = 'org.bluez.Adapter1'
DEVICE_IFACE = 'org.bluez.Device1'
SERVICE_IFACE = 'org.bluez.GattService1'
CHAR_IFACE = 'org.bluez.GattCharacteristic1'
CONTROL_IFACE = 'org.facematch.FakeBluez'
ADAPTER = '/org/bluez/hci0'

UART = '6e400001-b5a3-f393-e0a9-e50e24dcca9e'
UART_RX = '6e400002-b5a3-f393-e0a9-e50e24dcca9e'  # the app writes here
UART_TX = '6e400003-b5a3-f393-e0a9-e50e24dcca9e'  # the joypad notifies here

KINDS = {
    'esp32': {'name': 'Vesper Joypad', 'address': '24:0A:C4:12:34:56', 'rssi': -48},
    'nordic': {'name': 'Vesper-01', 'address': 'C8:1F:66:00:00:01', 'rssi': -61},
}

# Simulated joypads by address: {'kind', 'name', 'rssi', 'stall', 'keepalive_id', 'writes'}
joypads = {}
settings = {'keepalive': 2.0, 'discovering': False, 'manager': None}


def manager():
    return settings['manager']  # the object manager on /, given to load()


def device_path(address):
    return ADAPTER + '/dev_' + address.replace(':', '_').upper()


def tx_path(address):
    return device_path(address) + '/service0010/char0013'


def rx_path(address):
    return device_path(address) + '/service0010/char0011'


def emit_changed(obj, iface, props):
    obj.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as', [iface, props, []])


def set_props(path, iface, **values):
    obj = mockobject.objects[path]
    changed = {}
    for name, value in values.items():
        obj.props[iface][name] = value
        changed[name] = value
    emit_changed(obj, iface, changed)


def load(mock, parameters):
    settings['manager'] = mock
    settings['keepalive'] = float(parameters.get('keepalive', 2.0))
    for j in parameters.get('joypads', [{'kind': 'esp32'}, {'kind': 'nordic'}]):
        add_joypad(j['kind'], j.get('address', ''))
    mock.AddMethods(CONTROL_IFACE, [
        ('AddJoypad', 'ss', 's', lambda self, kind, address: add_joypad(kind, address)),
        ('RemoveJoypad', 's', '', lambda self, address: remove_joypad(address)),
        ('Press', 'ss', 'b', lambda self, address, text: notify(address, text.encode('utf-8'), True)),
        ('NotifyBytes', 'say', 'b', lambda self, address, data: notify(address, bytes(data), True)),
        ('Flood', 'sus', '', lambda self, address, count, text: flood(address, count, text)),
        ('SetStall', 'sb', '', lambda self, address, stall: joypads[address].update(stall=bool(stall))),
        ('Writes', 's', 'aay', lambda self, address: joypads[address]['writes']),
        ('RemoveAdapter', '', '', lambda self: remove_adapter()),
        ('LeaveConnected', 's', '', lambda self, address: leave_connected(address)),
        ('State', 's', 'bb', lambda self, address: joypad_state(address)),
        ('Advertise', 'su', '', lambda self, address, count: advertise(address, count)),
    ])
    if parameters.get('adapter', True):
        add_adapter(mock)


def add_adapter(mock):
    props = {
        'Address': dbus.String('00:1A:7D:DA:71:13'),
        'Name': dbus.String('facematch-fake'),
        'Alias': dbus.String('facematch-fake'),
        'Powered': dbus.Boolean(True),
        'Discovering': dbus.Boolean(False),
        'UUIDs': dbus.Array([], signature='s'),
    }
    mock.AddObject(ADAPTER, ADAPTER_IFACE, props, [
        ('SetDiscoveryFilter', 'a{sv}', '', ''),
        ('StartDiscovery', '', '', start_discovery),
        ('StopDiscovery', '', '', stop_discovery),
        ('RemoveDevice', 'o', '', lambda self, path: remove_path(str(path))),
    ])
    manager().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                         [dbus.ObjectPath(ADAPTER), {ADAPTER_IFACE: props}])


def remove_adapter():
    for address in list(joypads):
        if device_path(address) in mockobject.objects:
            remove_path(device_path(address))
    if ADAPTER in mockobject.objects:
        manager().RemoveObject(ADAPTER)
        manager().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas',
                             [dbus.ObjectPath(ADAPTER), [ADAPTER_IFACE]])


def add_joypad(kind, address):
    if kind not in KINDS:
        raise dbus.exceptions.DBusException('no joypad kind ' + kind, name=CONTROL_IFACE + '.NoSuchKind')
    base = KINDS[kind]
    address = address or base['address']
    joypads[address] = {'kind': kind, 'name': base['name'], 'rssi': base['rssi'], 'stall': False,
                        'keepalive_id': 0, 'writes': [], 'notifying': False}
    if settings['discovering']:
        appear(address)
    return device_path(address)


def start_discovery(adapter):
    settings['discovering'] = True
    set_props(ADAPTER, ADAPTER_IFACE, Discovering=dbus.Boolean(True))
    # Advertisements come after the call has been answered, as with a radio.
    GLib.timeout_add(20, lambda: [appear(a) for a in list(joypads)] and False)


def stop_discovery(adapter):
    settings['discovering'] = False
    set_props(ADAPTER, ADAPTER_IFACE, Discovering=dbus.Boolean(False))


def appear(address):
    if not settings['discovering'] or address not in joypads or ADAPTER not in mockobject.objects:
        return
    j = joypads[address]
    path = device_path(address)
    if path in mockobject.objects:
        set_props(path, DEVICE_IFACE, RSSI=dbus.Int16(j['rssi']))
        return
    props = {
        'Address': dbus.String(address),
        'AddressType': dbus.String('random'),
        'Name': dbus.String(j['name']),
        'Alias': dbus.String(j['name']),
        'Adapter': dbus.ObjectPath(ADAPTER),
        'Paired': dbus.Boolean(False),
        'Connected': dbus.Boolean(False),
        'ServicesResolved': dbus.Boolean(False),
        'RSSI': dbus.Int16(j['rssi']),
        'UUIDs': dbus.Array([UART], signature='s'),
        'ManufacturerData': dbus.Dictionary({dbus.UInt16(0x0059): dbus.Array([1, 4, 2], signature='y')},
                                            signature='qv'),
    }
    manager().AddObject(path, DEVICE_IFACE, props, [
        ('Connect', '', '', connect),
        ('Disconnect', '', '', disconnect),
    ])
    mockobject.objects[path].joypad = address
    manager().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                         [dbus.ObjectPath(path), {DEVICE_IFACE: props}])


def connect(device):
    address = device.joypad
    j = joypads[address]
    if device.props[DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Already Connected', name='org.bluez.Error.AlreadyConnected')
    set_props(device.path, DEVICE_IFACE, Connected=dbus.Boolean(True))
    if j['stall']:
        return  # connected, but the services never resolve
    add_gatt(address)
    set_props(device.path, DEVICE_IFACE, ServicesResolved=dbus.Boolean(True))


def leave_connected(address):
    '''Connects the joypad as an earlier run of the game did and left it: the next Connect fails.'''
    path = device_path(address)
    if path not in mockobject.objects:
        raise dbus.exceptions.DBusException('the joypad was not found yet: scan first',
                                            name=CONTROL_IFACE + '.NotFound')
    connect(mockobject.objects[path])


def add_gatt(address):
    dev = device_path(address)
    service = dev + '/service0010'
    objects = [
        (service, SERVICE_IFACE, {'UUID': dbus.String(UART), 'Primary': dbus.Boolean(True),
                                  'Device': dbus.ObjectPath(dev)}, []),
        (rx_path(address), CHAR_IFACE, {'UUID': dbus.String(UART_RX), 'Service': dbus.ObjectPath(service),
                                        'Flags': dbus.Array(['write', 'write-without-response'], signature='s'),
                                        'Value': dbus.Array([], signature='y')},
         [('WriteValue', 'aya{sv}', '', write_value), ('ReadValue', 'a{sv}', 'ay', read_value)]),
        (tx_path(address), CHAR_IFACE, {'UUID': dbus.String(UART_TX), 'Service': dbus.ObjectPath(service),
                                        'Flags': dbus.Array(['read', 'notify'], signature='s'),
                                        'Notifying': dbus.Boolean(False),
                                        'Value': dbus.Array([], signature='y')},
         [('StartNotify', '', '', start_notify), ('StopNotify', '', '', stop_notify),
          ('ReadValue', 'a{sv}', 'ay', read_value)]),
    ]
    for path, iface, props, methods in objects:
        if path in mockobject.objects:
            continue
        manager().AddObject(path, iface, props, methods)
        mockobject.objects[path].joypad = address
        manager().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                             [dbus.ObjectPath(path), {iface: props}])


def remove_gatt(address):
    for path, iface in [(tx_path(address), CHAR_IFACE), (rx_path(address), CHAR_IFACE),
                        (device_path(address) + '/service0010', SERVICE_IFACE)]:
        if path in mockobject.objects:
            manager().RemoveObject(path)
            manager().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas', [dbus.ObjectPath(path), [iface]])


def stop_keepalive(address):
    j = joypads.get(address)
    if j and j['keepalive_id']:
        GLib.source_remove(j['keepalive_id'])
        j['keepalive_id'] = 0


def drop(address):
    '''The joypad ends the link: notifications stop, GATT objects go, Connected becomes false.'''
    stop_keepalive(address)
    path = device_path(address)
    if path not in mockobject.objects:
        return
    remove_gatt(address)
    set_props(path, DEVICE_IFACE, ServicesResolved=dbus.Boolean(False), Connected=dbus.Boolean(False))


def disconnect(device):
    if not device.props[DEVICE_IFACE]['Connected']:
        raise dbus.exceptions.DBusException('Not Connected', name='org.bluez.Error.NotConnected')
    drop(device.joypad)


def remove_path(path):
    obj = mockobject.objects.get(path)
    if obj is None:
        return
    address = getattr(obj, 'joypad', None)
    if address:
        stop_keepalive(address)
        remove_gatt(address)
    manager().RemoveObject(path)
    manager().EmitSignal(OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas', [dbus.ObjectPath(path), [DEVICE_IFACE]])


def remove_joypad(address):
    remove_path(device_path(address))
    joypads.pop(address, None)


def notify(address, data, report=False):
    '''Sends data when notifications are on. With report, says whether it was sent;
    otherwise returns False, which also ends a GLib timeout that called it.'''
    path = tx_path(address)
    obj = mockobject.objects.get(path)
    sent = obj is not None and bool(obj.props[CHAR_IFACE]['Notifying'])
    if sent:
        value = dbus.Array(list(data), signature='y')
        obj.props[CHAR_IFACE]['Value'] = value
        emit_changed(obj, CHAR_IFACE, {'Value': value})
    return dbus.Boolean(sent) if report else False


def advertise(address, count):
    '''count advertisement reports at once, as a busy radio gives: RSSI -40, -41, ... -89, -40, ...'''
    for i in range(count):
        set_props(device_path(address), DEVICE_IFACE, RSSI=dbus.Int16(-40 - i % 50))


def flood(address, count, prefix):
    '''count notifications at once, numbered from 0: prefix0, prefix1, ...'''
    for i in range(count):
        notify(address, (prefix + str(i)).encode('utf-8'))


def start_notify(char):
    address = char.joypad
    char.props[CHAR_IFACE]['Notifying'] = True
    emit_changed(char, CHAR_IFACE, {'Notifying': dbus.Boolean(True)})
    j = joypads[address]
    j['notifying'] = True
    if j['kind'] == 'esp32':
        GLib.timeout_add(20, lambda: notify(address, b'Version 1.4.2'))
        stop_keepalive(address)
        if settings['keepalive'] > 0:
            j['keepalive_id'] = GLib.timeout_add(int(settings['keepalive'] * 1000),
                                                 lambda: notify(address, b'K') or True)


def stop_notify(char):
    stop_keepalive(char.joypad)
    joypads[char.joypad]['notifying'] = False
    char.props[CHAR_IFACE]['Notifying'] = False
    emit_changed(char, CHAR_IFACE, {'Notifying': dbus.Boolean(False)})


def joypad_state(address):
    '''Device1.Connected, and whether notifications are on. A joypad keeps its notifications on
    across a lost link, as a bonded peripheral keeps its client configuration: only StopNotify
    turns them off.'''
    obj = mockobject.objects.get(device_path(address))
    connected = obj is not None and bool(obj.props[DEVICE_IFACE]['Connected'])
    return (dbus.Boolean(connected), dbus.Boolean(joypads[address]['notifying']))


def read_value(char, _options):
    # Like BlueZ, announce the value read as a change of Value before answering.
    value = char.props[CHAR_IFACE]['Value']
    emit_changed(char, CHAR_IFACE, {'Value': value})
    return value


def write_value(char, value, options):
    address = char.joypad
    j = joypads[address]
    data = bytes(value)
    j['writes'].append(dbus.Array(list(data), signature='y'))
    if options.get('type', 'request') != 'request':
        raise dbus.exceptions.DBusException('the joypad only takes writes with response',
                                            name='org.bluez.Error.NotSupported')
    if j['kind'] == 'esp32' and data == b'CA':
        # Answer after the write was confirmed, then let go.
        GLib.timeout_add(20, lambda: notify(address, b'C'))
        GLib.timeout_add(60, lambda: drop(address) or False)
