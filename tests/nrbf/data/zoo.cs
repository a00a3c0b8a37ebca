// Wrote mono_zoo.bin with Mono's BinaryFormatter: mcs -out:zoo.exe zoo.cs && mono zoo.exe mono_zoo.bin
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;
[Serializable] public struct Point { public int x; public short y; }
[Serializable] public class Node { public string label; public Node next; }
[Serializable] public class Zoo {
  public object[] objs = { 1, "s", null, null, null, 2.5, 'c', 1.5m, new DateTime(2024, 3, 1, 9, 0, 0, DateTimeKind.Utc), TimeSpan.FromSeconds(90), (byte)7, (sbyte)-7, (short)-3, (ushort)3, 5u, 6L, 7UL, 1.25f, true };
  public int[,] grid = { {1, 2, 3}, {4, 5, 6} };
  public int[][] jagged = { new int[] {1}, new int[] {2, 3} };
  public char[] chars = { 'a', 'ก', '€' };
  public decimal[] decs = { 1.1m, -2m };
  public string[] strs = { "x", null, "ก", "x" };
  public long l = -1; public double d = Math.PI; public char c = 'ü'; public decimal m = 79228162514264337593543950335m;
  public Point pt = new Point { x = 3, y = -4 };
  public Point[] pts = { new Point { x = 1, y = 2 } , new Point { x = 5, y = 6 } };
  public Dictionary<string, int> dict = new Dictionary<string, int> { { "a", 1 }, { "b", 2 } };
  public List<int> ints = new List<int> { 1, 2, 3 };
  public Node ring;
  public object boxedPoint = new Point { x = 9, y = 9 };
  public string empty = "";
  public Zoo() { ring = new Node { label = "r" }; ring.next = new Node { label = "s", next = ring }; }
}
class P { static void Main(string[] a) {
  using (var f = File.Create(a[0])) new BinaryFormatter().Serialize(f, new Zoo());
}}
