// Wrote mono_store.bin and mono_empty_store.bin with Mono's BinaryFormatter:
//   mcs -target:library -out:Assembly-CSharp.dll -define:LIB store.cs
//   mcs -r:Assembly-CSharp.dll -out:store.exe store.cs && mono store.exe mono_store.bin mono_empty_store.bin
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;
#if LIB
[Serializable]
public class PlayerRecords {
  public string date; public string imgInit; public int count_correct; public int count_incorrect;
  public float[] timeSpent; public bool[] correctAnswer; public string[] imgUsed;
}
[Serializable]
public class PlayerData {
  public string name; public string avatarName; public List<PlayerRecords> list_records = new List<PlayerRecords>();
}
#else
class P { static void Main(string[] a) {
  var d = new Dictionary<int, PlayerData>();
  var p = new PlayerData(); p.name="bob"; p.avatarName="cat";
  var r = new PlayerRecords(); r.date="03/02/2024 10:00:00"; r.imgInit="f1"; r.count_correct=1; r.count_incorrect=1;
  r.timeSpent=new float[]{1.5f,2f}; r.correctAnswer=new bool[]{true,false}; r.imgUsed=new string[]{"a","b"};
  p.list_records.Add(r); p.list_records.Add(r);
  d[3]=p; d[1]=new PlayerData(); d[1].name="x";
  using (var f = File.Create(a[0])) new BinaryFormatter().Serialize(f, d);
  using (var f = File.Create(a[1])) new BinaryFormatter().Serialize(f, new Dictionary<int, PlayerData>());
}}
#endif
