object DepotBaseForm: TDepotBaseForm
  Left = 140
  Top = 90
  Width = 520
  Height = 380
  Caption = 'Склад'
  Font.Name = 'Tahoma'
  Font.Size = 9
  object HeaderLBL: TLabel
    Left = 16
    Top = 12
    Width = 480
    Height = 20
    Caption = 'Учёт товаров на складе'
    Font.Name = 'Tahoma'
    Font.Size = 10
    Font.Style = [fsBold]
  end
  object CloseBTN: TButton
    Left = 396
    Top = 290
    Width = 100
    Height = 28
    Caption = 'Закрыть'
    Hint = 'Закрыть это окно'
    OnClick = CloseBTNClick
  end
  object StatusBar: TStatusBar
    Left = 0
    Top = 330
    Width = 512
    Height = 22
    Panels = <
      item
        Text = 'Готово'
        Width = 220
      end
      item
        Text = 'Язык: русский'
      end>
  end
end
